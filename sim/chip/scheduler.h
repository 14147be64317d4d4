// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chip's scheduler: what must happen next, in clock order, among the
// cogs (their next shared step, or the clock from which they run again), the
// cogs' enables, the accesses a stopped cog's hub latched before it stopped,
// and the devices outside the chip.
//
// Work is ordered by a key: 4 * clock + phase. At one clock the pins are
// sampled first (kSample), then the hub serves its window (kHub), then the
// edge's writes land (kEdge: registers, pins, a device's inputs for the next
// clock), then what follows the edge (kAfter: a cog's enable falling or
// rising).

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/chip/chip.h"
#include "sim/chip/run_ahead.h"

namespace owlet::sim {

enum Phase : uint64_t { kSample = 0, kHub = 1, kEdge = 2, kAfter = 3 };
inline constexpr uint64_t Key(uint64_t clock, Phase phase) { return 4 * clock + phase; }
inline constexpr uint64_t ClockOf(uint64_t key) { return key / 4; }
inline constexpr uint64_t kNoKey = ~uint64_t{0};

enum class EventKind : uint8_t {
  kCog,            // a cog's pending step, or its next instruction
  kEnable,         // a cog's start or stop takes effect
  kLatchedAccess,  // the hub access of a cog stopped since its request
  kDevice,         // a device changes an input
};

struct Event {
  uint64_t key = kNoKey;
  EventKind kind = EventKind::kCog;
  size_t which = 0;  // the cog, or the device
};

struct Scheduler {
  std::array<uint64_t, kCogCount> cogKeys;
  // How soon each cog could start or stop a cog (run_ahead.h's Reach), kept
  // with its key: the run-ahead's horizon reads them all at every run.
  std::array<CogReach, kCogCount> reaches;
  std::array<uint64_t, kCogCount> enableKeys;
  std::array<uint64_t, kCogCount> latchedKeys;
  // The first of enableKeys and latchedKeys, and of latchedKeys alone: the
  // next event and the run-ahead's horizon look at those arrays only when
  // these say so.
  uint64_t firstPending = kNoKey;
  uint64_t firstLatched = kNoKey;
  // Each device's NextAct(), asked again when it may have moved.
  std::vector<uint64_t> deviceActs;
  uint64_t now = 0;    // the key being served
  uint64_t until = 0;  // the clock the run goes to

  Scheduler() { Clear(); }
  void Clear();
  // After a change of an enable or latched key.
  void FindPending();
  // The first event; its key is kNoKey when nothing is pending.
  Event Next() const;
};

// Runs the chip up to clock `until`, or an earlier stop.
RunStop RunUntil(Machine& m, uint64_t until);

}  // namespace owlet::sim
