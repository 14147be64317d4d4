// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/system/cosim/rom_image.h"

#include <stdexcept>

namespace owlet::cosim {
namespace {

// Bit 31-k of a long a cog loads from the ROM is bit kFrom[k] of the stored
// long (hub.v, ramq). Written here from hub.v on its own rather than taken
// from the virtual chip, which the co-simulation checks.
constexpr int kFrom[32] = {3,  7,  21, 12, 6,  19, 4,  17, 20, 15, 8,  11, 0,  14, 30, 1,
                           23, 31, 16, 5,  9,  18, 25, 2,  28, 22, 13, 27, 29, 24, 26, 10};

}  // namespace

uint32_t UnscrambleCogLong(uint32_t stored) {
  uint32_t code = 0;
  for (int k = 0; k < 32; ++k) code |= ((stored >> kFrom[k]) & 1u) << (31 - k);
  return code;
}

uint32_t ScrambleCogLong(uint32_t code) {
  uint32_t stored = 0;
  for (int k = 0; k < 32; ++k) stored |= ((code >> (31 - k)) & 1u) << kFrom[k];
  return stored;
}

void RomImage::PutBooter(std::span<const uint32_t> program) {
  if (program.size() > kCogLoadLongs) throw std::invalid_argument("a cog program has at most 496 longs");
  uint32_t first = (kBooterAddress - kRomBase) / 4;
  for (uint32_t k = first; k < kRomLongs; ++k) longs[k] = 0;
  for (size_t k = 0; k < program.size(); ++k) longs[first + k] = ScrambleCogLong(program[k]);
}

}  // namespace owlet::cosim
