/*
 * Feeds a file to the transmitter piece by piece, with the open file, its position and any read
 * error in one Reading shared by the object and its sources.
 */
#include "sim/cli/serial_in_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace owlet::sim::cli {

struct SerialInFile::Reading {
  std::FILE* file = nullptr;
  std::string path;
  std::string error;
  ~Reading() {
    if (file) std::fclose(file);
  }
};

bool SerialInFile::Open(const std::string& path, std::string& error) {
  auto reading = std::make_shared<Reading>();
  reading->path = path;
  reading->file = std::fopen(path.c_str(), "rb");
  if (!reading->file) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  // Replaced only after a successful open, so a failed Open leaves an earlier file in use.
  reading_ = std::move(reading);
  return true;
}

UartTransmitter::Source SerialInFile::Source() const {
  return [reading = reading_](uint8_t* buffer, size_t n) -> size_t {
    if (!reading || !reading->error.empty()) return 0;
    const size_t got = std::fread(buffer, 1, n, reading->file);
    // A short count alone may just be the end of the file.
    if (got < n && std::ferror(reading->file))
      reading->error = "cannot read " + reading->path + ": " + std::strerror(errno);
    return got;
  };
}

std::string SerialInFile::Error() const { return reading_ ? reading_->error : std::string(); }

}  // namespace owlet::sim::cli
