#pragma once
// The board's EEPROM kept in a file across runs (--eeprom FILE): its 32 KB
// are read at start (a missing or empty file is a blank EEPROM), and every
// write the EEPROM carries out goes to the file at once, so what the booter
// or a program wrote is there at the next run, even after a kill.

#include <fstream>
#include <string>

#include "sim/board/eeprom.h"

namespace owlet::sim::cli {

class EepromFile {
public:
  // Reads the file into eeprom. False with the reason in error when it
  // cannot be read or is not 32 KB.
  bool Open(const std::string& path, I2cEeprom& eeprom, std::string& error);
  // Writes the whole content (an image put into the EEPROM).
  bool Save(const I2cEeprom& eeprom);
  // From now on every write that eeprom carries out goes to the file too; a
  // file that can no longer be written is said once on standard error.
  void Follow(I2cEeprom& eeprom);

private:
  bool Write(uint32_t address, const uint8_t* bytes, size_t n);

  std::string path_;
  std::fstream file_;
  bool failed_ = false;
};

}  // namespace owlet::sim::cli
