#pragma once
// The chip's ROM ($8000-$FFFF) as the two .hex files of the chip's design
// hold it, and the scrambling of the cog programs kept in it.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace owlet::cosim {

inline constexpr uint32_t kRomBase = 0x8000;
inline constexpr uint32_t kRomLongs = 0x2000;
// Where cog 0 loads its first program from at reset: the booter.
inline constexpr uint32_t kBooterAddress = 0xF800;
// The cog load reads this many longs; the rest of a cog's RAM is cleared.
inline constexpr uint32_t kCogLoadLongs = 496;

struct RomImage {
  std::array<uint32_t, kRomLongs> longs{};  // long k holds $8000 + 4k, as stored

  uint32_t At(uint32_t address) const { return longs[(address - kRomBase) / 4]; }
  // Replaces the booter with a cog program (given as it runs, stored
  // scrambled) and clears the rest of the booter's area, so that cog 0
  // runs the program from reset.
  void PutBooter(std::span<const uint32_t> program);
};

// Reads hub_rom_low.hex ($8000-$BFFF) and hub_rom_high.hex ($C000-$FFFF)
// from the folder. Throws std::runtime_error naming the file and line of a
// record it cannot read.
RomImage ReadRomImage(const std::string& folder);

// The ROM stores cog code with its bits permuted; the hub undoes that when a
// cog loads from the ROM (hub.v's unscrambling of cog loads).
uint32_t UnscrambleCogLong(uint32_t stored);
uint32_t ScrambleCogLong(uint32_t code);

}  // namespace owlet::cosim
