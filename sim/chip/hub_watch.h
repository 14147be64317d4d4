// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hub RAM longs that some cogs' loops depend on (steady_loop.h), a bit
// per cog: a resting cog's, and those a cog whose pass is being followed has
// used so far. Every access of a cog to hub RAM looks its long up here, so
// that another cog's access to one of them reaches the loop first.

#include <array>
#include <cstdint>

#include "sim/chip/hub.h"

namespace owlet::sim {

struct HubWatch {
  static constexpr uint32_t kLongs = kHubRamSize / 4;

  // The cogs that any access by another cog concerns: the long is one their
  // loop writes and puts back within a pass.
  std::array<uint8_t, kLongs> any{};
  // The cogs that only a write changing the long concerns: their loop reads
  // it, or writes what it already holds.
  std::array<uint8_t, kLongs> change{};
  // The cogs with a bit anywhere; while there are none, an access looks
  // nothing up.
  uint8_t cogs = 0;
};

// The long of a hub address that the watch holds: RAM only, since nothing
// changes the ROM. False for the ROM.
inline bool WatchedLong(uint32_t address, uint32_t& index) {
  const uint32_t a = address & (p8x32a::kHubBytes - 1);
  index = a >> 2;
  return a < kHubRamSize;
}

// The long `old` once a write of `size` bytes (1, 2, 4) of `data` at
// `address` has landed in it, as Hub::Transfer writes.
constexpr uint32_t Written(uint32_t old, uint32_t address, uint32_t size, uint32_t data) {
  if (size == 4) return data;
  const uint32_t shift = size == 2 ? 8 * (address & 2) : 8 * (address & 3);
  const uint32_t mask = (size == 2 ? 0xFFFFu : 0xFFu) << shift;
  return (old & ~mask) | ((data << shift) & mask);
}

}  // namespace owlet::sim
