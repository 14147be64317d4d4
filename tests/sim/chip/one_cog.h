// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole chip with one cog (cog 1) placed and paused, for tests of single
// instructions: Execute runs one instruction as if it stood at an address,
// from the cog's current clock, and returns the clocks it took.

#include <cstdint>

#include "sim/chip/chip.h"

namespace owlet::sim::test {

class OneCog {
public:
  static constexpr int kId = 1;

  // The cog starts its first instruction at clock `start`.
  explicit OneCog(uint64_t start = 0) {
    chip.ResetStopped();
    chip.Run(start);
    chip.PlaceCog(kId, {}, 0, 0);
    chip.Pause(kId);
  }

  Cog& cog() { return chip.CogAt(kId); }
  std::array<uint32_t, kCogLongs>& Ram() { return cog().Ram(); }

  uint64_t Execute(uint32_t instr, uint32_t at) {
    uint64_t before = cog().Time();
    chip.Step(kId, instr, at);
    chip.Run(100);
    return cog().Time() - before;
  }
  // Runs the cog from `pc` until clock `until`.
  void RunFrom(uint32_t pc, uint64_t until) {
    chip.Resume(kId, pc);
    chip.RunUntil(until);
  }

  Chip chip;
};

}  // namespace owlet::sim::test
