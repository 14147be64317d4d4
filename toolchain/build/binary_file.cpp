#include "toolchain/build/binary_file.h"

#include <fstream>

#include "text/whole_file.h"

namespace owlet::build {

bool ReadBinaryFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  std::string text;
  const FileRead read = ReadWholeFile(path, text);
  if (read != FileRead::Ok) {
    error = "cannot read " + path + (read == FileRead::TooLarge ? ": too large" : "");
    return false;
  }
  bytes.assign(text.begin(), text.end());
  return true;
}

bool WriteBinaryFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

}  // namespace owlet::build
