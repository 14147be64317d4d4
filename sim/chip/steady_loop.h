// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cog that polls hub RAM: it goes round a loop that reads a mailbox, a
// flag or a buffer's head and tail, and each pass leaves the cog as the pass
// before did while those longs stay the same. The chip lets such a cog rest
// at a hub window of its loop, off the scheduler, and brings it up to the
// clock being served (Wake) only when something the loop depends on could
// change: another cog's access to a hub long of the loop, a start or stop of
// the cog, the end of the run. A cog that waits for a command, the ROM's
// Spin interpreter in a `repeat while` and a cog that sums an unchanging
// block all cost nothing while they wait.
//
// Why the result is the same, clock for clock:
// - A pass is followed once (the proof): from a hub window of the cog, the
//   cog's RAM and everything it goes on from there (the LoopPoint: the
//   instruction waiting, its S and D, the flags, the prefetch) to a later
//   window where all of it is the same again. The pass may only run
//   instructions on the cog's RAM, PAR and literals and read or write hub
//   RAM; one that reads INA, CNT or a PHS, moves a pin, a counter or the
//   video generator, waits, takes the hub's C or runs a HUBOP ends the
//   following. Such a pass depends on nothing but the cog's state, the hub
//   longs it uses and its windows' phase, which is the same at each of its
//   windows: the cog goes round it for good, the same at every window a
//   period later, as long as no other cog changes those longs.
// - The longs it writes hold at the end of the pass what they held at its
//   start. One whose writes all store what it already holds never changes;
//   one that changes within the pass is stale in hub RAM while the cog
//   rests, so another cog's read of it wakes the cog too.
// - While a cog rests, another's access to a long of the loop brings it up
//   to the clock being served first: from the last window of the loop at or
//   before it, a whole number of periods after the cog began to rest, the
//   cog runs as it always does (its own windows before that clock included,
//   which touch nothing another cog has touched since). Two resting loops
//   never share a long that one of them changes, so a cog brought up never
//   wakes another on the way.
// - A start or stop of the cog brings it up first; the end of a run brings
//   every resting cog up to the run's end, so between runs no cog rests and
//   the caller sees the chip as it is.
// - A resting cog could start or stop a cog only after it was woken, at the
//   clock being served at the earliest: the other cogs keep their undo logs
//   from a few clocks after the clock being served (run_ahead.h's Reach).

#include <array>
#include <cstdint>
#include <vector>

#include "p8x32a/memory.h"

namespace owlet::sim {

struct Cog;
struct Machine;

// A hub RAM long that a pass of the loop uses.
struct LoopLong {
  uint16_t index = 0;  // the long's address / 4
  bool written = false;
  bool changed = false;  // a write of the pass gave it another value
  uint32_t value = 0;    // what it held when the pass began
};

// What a cog waiting at a hub window goes on from, but for its RAM and the
// clock: the same at two windows a pass apart.
struct LoopPoint {
  uint32_t instr = 0, p = 0, flags = 0, s = 0, d = 0, px = 0, fetched = 0;
  uint64_t lead = 0;  // the window's clock less the instruction's first
  bool operator==(const LoopPoint&) const = default;
};

// A pass of the loop from a window on, with the cog's RAM there.
struct LoopPass {
  LoopPoint point;
  uint64_t at = 0;  // the window's clock
  std::array<uint32_t, p8x32a::kCogLongs> ram{};
  std::vector<LoopLong> longs;
  uint64_t period = 0;  // clocks, once followed back to its window
};

// A window that may come again: where a pass may begin. Each of a cog's
// anchors is moved on after a number of windows of its own, so that loops of
// a few windows and of many are both found.
struct LoopAnchor {
  LoopPoint point;
  uint64_t at = 0;
  uint32_t age = 0;
  bool set = false;
};

struct SteadyLoop {
  enum class Mode : uint8_t {
    kLooking,    // for a window that comes again
    kFollowing,  // a pass from `pass`
    kResting,    // off the scheduler, at `restAt` plus whole periods of `proof`
    kWaking,     // being brought up to a clock
  };
  Mode mode = Mode::kLooking;
  std::array<LoopAnchor, 3> anchors;
  uint32_t quiet = 0;    // windows to let pass before looking again
  uint32_t backoff = 0;  // the quiet after the next pass that fails
  uint32_t looked = 0;   // windows looked at since a pass last began
  LoopPass pass;
  LoopPass proof;
  bool proven = false;
  uint64_t restAt = 0;  // the clock of the window the cog rests at

  // Counts a hub window of the cog let pass after passes that failed: most
  // windows of a cog that never rests, seen here without a call.
  bool LetPass() {
    if (mode != Mode::kLooking || quiet == 0) return false;
    --quiet;
    return true;
  }
};

// A hub instruction of the cog waits for its window (RunAhead), one its
// loop does not let pass: a pass may begin or end here, or the cog rest.
void NoteHubPark(Machine& m, Cog& cog);
// The cog whose pass is being followed is to begin a flight: the pass ends
// unless it is a hub read or write.
void NoteFlight(Machine& m, Cog& cog);
// Cog `id`'s access to hub RAM at its window, before it lands (a write of
// `size` bytes of `data`); called only while the watch holds a cog
// (hub_watch.h), which a cog whose pass is followed sets.
void NoteHubAccess(Machine& m, int id, uint32_t address, uint32_t size, bool write, uint32_t data);
// A start or stop of the cog is about to land: it is brought up to it, and
// its loop is looked for afresh.
void DisturbLoop(Machine& m, Cog& cog);
// Brings every resting cog up to the key; true when one rested.
bool WakeLoops(Machine& m, uint64_t key);
// A run begins: a pass followed in the last is dropped, since the caller may
// have changed anything between the runs.
void BeginLoops(Machine& m);
// The chip is reset.
void ResetLoops(Machine& m);

}  // namespace owlet::sim
