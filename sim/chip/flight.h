// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An instruction through cog.v's stages with its shared steps at their
// clocks: the source at the third clock (INA, a counter that works on pins,
// anything while the video generator runs), the hub at the cog's window, a
// pin wait, the write at the last stage; and a cog's load of its 496 longs.
// The chip serves each step when its clock comes (the scheduler), so shared
// state is touched in clock order.

#include <cstdint>

namespace owlet::sim {

struct Cog;
struct Machine;

// The instruction in flight while it waits for a shared step.
struct Flight {
  enum class Step : uint8_t { kNone, kSource, kHub, kPins, kVideo, kLoad, kWrite, kFinish };
  Step step = Step::kNone;
  uint32_t instr = 0;
  uint64_t t0 = 0;     // its first clock
  uint64_t w = 0;      // the clock of its last stage (the write)
  uint64_t at = 0;     // the clock of the pending step
  uint32_t s = 0, d = 0;
  uint32_t px = 0;     // the address fetched next
  uint32_t fetched = 0;
  uint32_t busQ = 0;   // what the hub returned
  bool busC = false;
  bool skip = false;   // cancelled, or its condition fails
};

// HUBOP's operation: the low three bits of its source (p8x32a::HubOperation).
constexpr uint32_t HubOperationOf(uint32_t source) { return source & 7; }

// The first clock from `from` on at which the hub latches cog `id`'s
// request; the access is done two clocks later.
uint64_t HubWindow(uint64_t from, int id);
inline constexpr uint64_t kHubLatchToAccess = 2;
inline constexpr uint64_t kHubAccessToWrite = 2;

// Starts the cog's next instruction; false when it waits for a shared step
// (the scheduler then holds the clock of that step for the cog).
bool BeginFlight(Machine& m, Cog& cog);
// Serves the pending step at its clock; false while the instruction waits.
bool ContinueFlight(Machine& m, Cog& cog);
// A COGINIT's load: 496 longs over the cog's hub windows, the first
// requested at firstClock + 3.
void StartLoad(Machine& m, Cog& cog, uint64_t firstClock);
// The hub access the hub latched from cog `id` before it stopped: hub.v
// carries it out at its clock all the same.
void LatchedAccess(Machine& m, int id);
// Whether a pin wait's condition holds for these levels.
bool PinsMatch(uint32_t pins, const Flight& f);

}  // namespace owlet::sim
