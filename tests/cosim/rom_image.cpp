/*
 * Builds the ROM image for the co-simulation and converts cog longs between plain code and the bit
 * order in which the ROM holds them. ReadRomImage fills the two halves from two HEX files, and
 * PutBooter can then replace the booter with another cog program, scrambled so that a cog loading
 * it gets the plain code back.
 */
#include "tests/cosim/rom_image.h"

#include <fstream>
#include <stdexcept>

namespace owlet::cosim {
namespace {

// Bit 31-k of a long a cog loads from the ROM is bit kFrom[k] of the stored
// long (hub.v, ramq).
constexpr int kFrom[32] = {3,  7,  21, 12, 6,  19, 4,  17, 20, 15, 8,  11, 0,  14, 30, 1,
                           23, 31, 16, 5,  9,  18, 25, 2,  28, 22, 13, 27, 29, 24, 26, 10};

// The length is checked first because substr would quietly return fewer digits from a record that
// is cut short.
uint32_t Hex(const std::string& text, size_t at, size_t digits) {
  if (at + digits > text.size()) throw std::invalid_argument("short record");
  return static_cast<uint32_t>(std::stoul(text.substr(at, digits), nullptr, 16));
}

// Intel HEX data records, addressed in longs, each long most significant
// byte first.
void ReadHexInto(const std::string& path, std::span<uint32_t> longs) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    try {
      if (line[0] != ':') throw std::invalid_argument("no record mark");
      uint32_t bytes = Hex(line, 1, 2);
      uint32_t address = Hex(line, 3, 4);
      uint32_t type = Hex(line, 7, 2);
      if (type == 1) return;
      if (type != 0) continue;
      // The address counts longs but the length counts bytes, so a record of 32 bytes fills 8
      // longs. The check comes before the first write of the record.
      if (bytes % 4 != 0 || address + bytes / 4 > longs.size()) throw std::invalid_argument("bad address or length");
      // Data starts at column 9, after the colon and the 2 + 4 + 2 digits of length, address and
      // type; the second long starts at column 17.
      for (uint32_t k = 0; k < bytes / 4; ++k) longs[address + k] = Hex(line, 9 + 8 * k, 8);
    } catch (const std::invalid_argument& e) {
      throw std::runtime_error(path + ":" + std::to_string(number) + ": " + e.what());
    }
  }
}

}  // namespace

uint32_t UnscrambleCogLong(uint32_t stored) {
  uint32_t code = 0;
  // For k = 0 stored bit 3 moves to bit 31, so a stored $00000008 becomes $80000000.
  for (int k = 0; k < 32; ++k) code |= ((stored >> kFrom[k]) & 1u) << (31 - k);
  return code;
}

uint32_t ScrambleCogLong(uint32_t code) {
  uint32_t stored = 0;
  // The exact inverse of UnscrambleCogLong, which holds because kFrom names each of the 32 bits
  // once.
  for (int k = 0; k < 32; ++k) stored |= ((code >> (31 - k)) & 1u) << kFrom[k];
  return stored;
}

void RomImage::PutBooter(std::span<const uint32_t> program) {
  if (program.size() > kCogLoadLongs) throw std::invalid_argument("a cog program has at most 496 longs");
  uint32_t first = (kBooterAddress - kRomBase) / 4;
  // Clears from the booter's address to the end of the ROM, so nothing of the old booter remains
  // behind a shorter program.
  for (uint32_t k = first; k < kRomLongs; ++k) longs[k] = 0;
  for (size_t k = 0; k < program.size(); ++k) longs[first + k] = ScrambleCogLong(program[k]);
}

RomImage ReadRomImage(const std::string& folder) {
  RomImage rom;
  std::span<uint32_t> all(rom.longs);
  // Each file's addresses count from the start of its own half, and a record that would run past
  // that half is refused.
  ReadHexInto(folder + "/hub_rom_low.hex", all.first(kRomLongs / 2));
  ReadHexInto(folder + "/hub_rom_high.hex", all.last(kRomLongs / 2));
  return rom;
}

}  // namespace owlet::cosim
