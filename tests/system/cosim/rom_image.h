// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chip's ROM ($8000-$FFFF) as the chip stores it, for the Verilog model,
// and the scrambling of the cog programs kept in it.

#include <array>
#include <cstdint>
#include <span>

#include "sim/chip/chip.h"
#include "sim/chip/rom/rom.h"

namespace owlet::cosim {

using sim::kBooterAddress;
using sim::kRomBase;
using sim::kRomLongs;
// The cog load reads this many longs; the rest of a cog's RAM is cleared.
inline constexpr uint32_t kCogLoadLongs = sim::kCodeLongs;

struct RomImage {
  // Long k holds $8000 + 4k, as stored: the ROM that the project builds in
  // from the chip's .hex files.
  std::array<uint32_t, kRomLongs> longs = sim::kRomImage;

  uint32_t At(uint32_t address) const { return longs[(address - kRomBase) / 4]; }
  // Replaces the booter with a cog program (given as it runs, stored
  // scrambled) and clears the rest of the booter's area, so that cog 0
  // runs the program from reset.
  void PutBooter(std::span<const uint32_t> program);
};

// The ROM stores cog code with its bits permuted; the hub undoes that when a
// cog loads from the ROM (hub.v's unscrambling of cog loads).
uint32_t UnscrambleCogLong(uint32_t stored);
uint32_t ScrambleCogLong(uint32_t code);

}  // namespace owlet::cosim
