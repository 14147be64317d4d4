/*
 * Mirrors an EEPROM's bytes in a file, with the same addresses in both. Open loads the file and
 * leaves it open for update; Save and the callback set by Follow both write through that stream,
 * so Open has to come first.
 */
#include "sim/cli/eeprom_file.h"

#include <filesystem>
#include <iostream>
#include <vector>

#include "toolchain/build/binary_file.h"

namespace owlet::sim::cli {

bool EepromFile::Open(const std::string& path, I2cEeprom& eeprom, std::string& error) {
  path_ = path;
  std::vector<uint8_t> bytes;
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    if (!build::ReadBinaryFile(path, bytes, error)) return false;
    if (!bytes.empty() && bytes.size() != kEepromBytes) {
      error = path + " is not an EEPROM of 32 KB (it holds " + std::to_string(bytes.size()) + " bytes)";
      return false;
    }
  }
  if (bytes.empty()) bytes.assign(eeprom.Bytes().begin(), eeprom.Bytes().end());
  eeprom.Fill(bytes);
  // Written before the open below, because a stream opened with in and out together does not
  // create a missing file.
  if (!build::WriteBinaryFile(path, bytes.data(), bytes.size(), error)) return false;
  file_.open(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!file_) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool EepromFile::Save(const I2cEeprom& eeprom) { return Write(0, eeprom.Bytes().data(), kEepromBytes); }

void EepromFile::Follow(I2cEeprom& eeprom) {
  // The callback holds this, so the EepromFile must outlive the last write eeprom can report.
  eeprom.OnWritten([this](uint32_t address, std::span<const uint8_t> bytes) { Write(address, bytes.data(), bytes.size()); });
}

bool EepromFile::Write(uint32_t address, const uint8_t* bytes, size_t n) {
  file_.seekp(address);
  file_.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(n));
  file_.flush();
  if (file_) return true;
  if (!failed_) std::cerr << "owlet-sim: cannot write the EEPROM to " << path_ << '\n';
  failed_ = true;
  // Without this the stream would refuse later writes too; failed_ keeps the message to one.
  file_.clear();
  return false;
}

}  // namespace owlet::sim::cli
