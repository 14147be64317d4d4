// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: turns the ROM's two Intel HEX files (records addressed in
// longs, each long most significant byte first) into a C++ table of the
// 8192 longs of hub $8000-$FFFF.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Fills a table of 4096 longs, half of the ROM; longs that no record covers stay 0. Lines that
// don't start with a colon are skipped.
bool ReadHex(const char* path, std::vector<uint32_t>& longs) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "rom_gen: cannot read " << path << '\n';
    return false;
  }
  longs.assign(4096, 0);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] != ':') continue;
    // Byte 0 is the two digits after the colon. The count is byte 0, the address bytes 1 and 2,
    // the type byte 3, and the data starts at byte 4.
    auto byte = [&](size_t at) { return static_cast<uint32_t>(std::stoul(line.substr(1 + 2 * at, 2), nullptr, 16)); };
    uint32_t count = byte(0);
    uint32_t address = (byte(1) << 8) | byte(2);
    if (byte(3) != 0) continue;  // only data records carry longs
    // A count of 16 gives four longs; a tail shorter than four bytes is ignored.
    for (uint32_t i = 0; i + 3 < count; i += 4) {
      uint32_t index = address + i / 4;
      if (index >= longs.size()) {
        std::cerr << "rom_gen: " << path << ": address out of range\n";
        return false;
      }
      // Data bytes 12 34 56 78 become 0x12345678.
      longs[index] = (byte(4 + i) << 24) | (byte(5 + i) << 16) | (byte(6 + i) << 8) | byte(7 + i);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: rom_gen LOW.hex HIGH.hex OUT.cpp\n";
    return 2;
  }
  std::vector<uint32_t> low, high;
  if (!ReadHex(argv[1], low) || !ReadHex(argv[2], high)) return 1;
  std::FILE* out = std::fopen(argv[3], "w");
  if (!out) return 1;
  std::fprintf(out, "// Generated from the ROM's .hex files by rom_gen; see third_party/p1-design.\n");
  std::fprintf(out, "#include \"sim/chip/rom/rom.h\"\n\nnamespace owlet::sim {\n\n");
  std::fprintf(out, "const std::array<uint32_t, kRomLongs> kRomImage = {\n");
  for (size_t i = 0; i < 8192; ++i) {
    // Index 4096 is the first long of the second file, so the order of the arguments decides the
    // halves.
    uint32_t v = i < 4096 ? low[i] : high[i - 4096];
    std::fprintf(out, "0x%08Xu,%s", v, (i % 8 == 7) ? "\n" : "");
  }
  std::fprintf(out, "};\n\n}  // namespace owlet::sim\n");
  // Closing flushes buffered output, so a failure there also fails the build step.
  return std::fclose(out) == 0 ? 0 : 1;
}
