// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cog running ahead of the others. Only a COGINIT or COGSTOP (of another
// cog, or of the cog itself) changes a cog from outside; a cog runs ahead
// freely and keeps what it needs to undo its writes after the earliest edge
// at which one could land (its horizon), so that a stop that lands at an
// edge it has passed takes them back (undo_log.h).

#include <cstdint>

namespace owlet::sim {

struct Cog;
struct Machine;

// The earliest edge at which cog `other` could start or stop a cog (kNever
// when it does not run), or, for a cog that waits to be woken, how many
// clocks after the clock being served.
struct CogReach {
  uint64_t edge = 0;
  bool fromNow = false;
  bool operator==(const CogReach&) const = default;
};
CogReach Reach(const Machine& m, const Cog& other);
// The earliest edge at which a COGINIT or COGSTOP could land on `cog`.
uint64_t Horizon(const Machine& m, const Cog& cog);
// Whether the cog has come to a stop the caller asked for: its trap
// address, or the end of the one instruction of a Step.
bool AtStop(const Cog& cog);
// Serves the cog at its key: its pending shared step, then its next
// instructions, alone as far as it may; its key then says when the chip
// must next serve it.
void Serve(Machine& m, Cog& cog, uint64_t until);

}  // namespace owlet::sim
