// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chip's scheduler state (chip.cpp, flight.cpp, pins.cpp): not part of
// the public interface.
//
// Work is ordered by a key: 4 * clock + kind. At one clock the pins are
// sampled first (kSample), then the hub serves its window (kHub), then the
// edge's writes land (kEdge: registers, pins, a device's inputs for the next
// clock), then what follows the edge (kAfter: a cog's enable falling or
// rising).

#include <cstdint>
#include <vector>

#include "sim/chip/chip.h"

namespace owlet::sim {

enum KeyKind : uint64_t { kSample = 0, kHub = 1, kEdge = 2, kAfter = 3 };
inline constexpr uint64_t Key(uint64_t clock, KeyKind kind) { return 4 * clock + kind; }
inline constexpr uint64_t kNoKey = ~uint64_t{0};

struct Chip::Internals {
  std::vector<PinDevice*> devices;
  std::vector<uint64_t> deviceActs;  // each device's NextAct(), asked when it may have moved
  uint32_t watched = 0;
  uint32_t lastPins = 0;
  // Counters that drive a pin or read one: then pins and counters are
  // stepped clock by clock from `devicesAt` on, but for the stretch up to
  // `quietUntil`, over which they change nothing but PHS.
  bool busy = false;
  bool video = false;  // a video generator runs
  uint64_t devicesAt = 0;
  uint64_t quietUntil = 0;
  uint64_t now = 0;  // the key being served
  uint64_t until = 0;  // the clock the run goes to
  // Per cog: a start or stop that takes effect after an edge.
  std::array<uint64_t, kCogCount> enableKey{};
  std::array<bool, kCogCount> enableTo{};
  std::array<uint32_t, kCogCount> startPtr{};
  // Per cog: a hub access that the hub latched before the cog was stopped;
  // hub.v carries it out at its clock all the same.
  std::array<uint64_t, kCogCount> latchedKey{};
  std::array<Flight, kCogCount> latched{};
  // The first of enableKey and latchedKey, and the first of latchedKey
  // (kNoKey when none): the scheduler and the run-ahead's horizon look at
  // those arrays only when these say so.
  uint64_t firstPending = kNoKey;
  uint64_t firstLatched = kNoKey;
  bool reboot = false;
  uint64_t rebootClock = 0;
  bool stopWhenClockOff = false;
  bool clockOff = false;  // stopped until a reset (StopWhenClockOff)
  uint64_t clockOffClock = 0;
  // The crystal oscillator and PLL enables (cfg bits 6..5) and since when
  // they are on: a switch to them within settleClocks of that is reported.
  uint8_t enables = 0;
  uint64_t enabledAt = 0;
  uint64_t settleClocks = 0;
  bool stepDone = false;
  bool trapped = false;
  uint32_t reported = 0;  // NotReproduced kinds already said
  // CNT during clock t reads t + cntBase: nres does not reset the chip's cnt
  // register, so a reboot's reset leaves CNT counting on.
  uint64_t cntBase = 0;
};

}  // namespace owlet::sim
