// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the chip holds, as its parts see it: the eight cogs, the hub,
// the pins and their devices, the cogs' enables, the scheduler and the
// clock. Chip (chip.h) is its face for callers; the parts are functions over
// it: the flight, the fast loop, the run-ahead, the pins, the video
// generators, the special registers and the scheduler.

#include <array>
#include <cstdint>
#include <functional>

#include "sim/chip/chip.h"
#include "sim/chip/cog.h"
#include "sim/chip/flight.h"
#include "sim/chip/hub.h"
#include "sim/chip/pin_bus.h"
#include "sim/chip/scheduler.h"

namespace owlet::sim {

// Per cog: a start or stop that takes effect after an edge (its key is the
// scheduler's), and a hub access the hub latched before the cog was stopped.
struct Enables {
  std::array<bool, kCogCount> to{};
  std::array<uint32_t, kCogCount> pointer{};  // LoadPointer of a start
  std::array<Flight, kCogCount> latched{};
};

// The clock generator around the chip's logic (Chip::StopWhenClockOff),
// and the crystal oscillator's and PLL's enables with the clock they came
// on: a switch to them within settleClocks of that is reported.
struct ClockGenerator {
  bool stopWhenOff = false;
  bool off = false;  // stopped until a reset
  uint64_t offClock = 0;
  uint8_t enables = 0;  // cfg's PLLENA and OSCENA
  uint64_t enabledAt = 0;
  uint64_t settleClocks = 0;
};

// Why the run stops before its clock.
struct RunStops {
  bool reboot = false;
  uint64_t rebootClock = 0;  // the edge at which the reset circuit sees it
  bool stepDone = false;
  bool trapped = false;
};

struct Machine {
  Machine();

  void Report(NotReproduced what);
  // Asks the devices what they watch and when they next act.
  void Reschedule();
  // The cog's key: when the chip must next serve it (kNoKey: when woken).
  uint64_t KeyOf(const Cog& cog) const { return scheduler.cogKeys[static_cast<size_t>(cog.id)]; }
  // Sets it after a change of the cog, and notes how soon the cog could now
  // start or stop another (run_ahead.cpp).
  void SetKey(const Cog& cog, uint64_t key);
  // Parks the cog at a shared step until `key`.
  bool Park(Cog& cog, Flight::Step step, uint64_t key) {
    cog.flight.step = step;
    SetKey(cog, key);
    return false;
  }

  Chip* chip = nullptr;  // the face the devices act through
  std::array<Cog, kCogCount> cogs;
  Hub hub;
  PinBus pins;
  Enables enables;
  Scheduler scheduler;
  RunStops stops;
  ClockGenerator generator;
  uint64_t clock = 0;  // Chip::Clock()
  // CNT during clock t reads t + cntBase: nres does not reset the chip's cnt
  // register, so a reboot's reset leaves CNT counting on.
  uint64_t cntBase = 0;
  int64_t xinHz = 5'000'000;
  int64_t rcFastHz = kRcFastHz;
  uint32_t reported = 0;  // NotReproduced kinds already said
  std::function<void(NotReproduced)> report;
};

}  // namespace owlet::sim
