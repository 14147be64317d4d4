// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 32 pins: each the OR of the outputs of the cogs whose DIRA drives it,
// else the outside's level; the devices that watch and drive them; and the
// counters that work on them. While no counter drives or reads a pin, the
// pins change only at a cog's write or a device's act; otherwise the
// counters that do and the pins are stepped together, clock by clock where
// something changes and over a stretch at once where nothing can.

#include <cstdint>
#include <vector>

#include "sim/chip/pins.h"

namespace owlet::sim {

struct Cog;
struct Machine;
struct Flight;

struct PinBus {
  std::vector<PinDevice*> devices;
  uint32_t watched = 0;    // the pins some device watches
  uint32_t external = 0;   // the level of the pins no cog drives
  uint32_t lastPins = 0;   // the levels the devices last heard of
  // Counters that drive a pin or read one, or a video generator: then pins
  // and counters are stepped clock by clock from `devicesAt` on, but for
  // the stretch up to `quietUntil`, over which they change nothing but PHS.
  bool busy = false;
  bool video = false;  // a video generator runs
  uint64_t devicesAt = 0;
  uint64_t quietUntil = 0;
};

// The pins during the current clock, and what one cog drives onto them.
uint32_t PinsNow(const Machine& m);
uint32_t Drive(const Machine& m, const Cog& cog);
// A cog's write or a device moved the pins from clock `fromClock` on: the
// devices that watch a pin that changed hear of it, and the pin waits look
// again.
void PinsChanged(Machine& m, uint64_t fromClock);
// Brings the cog's counters to `clock`.
void AdvanceCounters(Machine& m, Cog& cog, uint64_t clock);
// Steps pins, counters and video generators to `clock`; `edgeDone`: the
// writes of edge clock - 1 have all landed. False when a pin wait ended on
// the way (the scheduler serves it first).
bool AdvanceDevices(Machine& m, uint64_t clock, bool edgeDone);
// After a change of a counter, a DIRA or a generator at `clock`.
void UpdateBusy(Machine& m, uint64_t clock);

}  // namespace owlet::sim
