#include "sim/cli/binary_file.h"

#include <cstdio>
#include <fstream>

namespace owlet::sim::cli {

// With stdio rather than a stream: a folder given as a file fails to read
// instead of throwing.
bool ReadBinaryFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  bytes.clear();
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  const bool ok = !std::ferror(in);
  std::fclose(in);
  return ok;
}

bool WriteBinaryFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

}  // namespace owlet::sim::cli
