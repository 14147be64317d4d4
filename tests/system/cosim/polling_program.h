// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Seeded random programs of cogs that poll hub RAM: cog 0 starts up to three
// cogs, each in a loop that waits on a mailbox long for a change, sets and
// clears a long within each pass, writes a long with what it holds or sums a
// block, on longs chosen among a few that the cogs share; then cog 0, at
// random clocks, writes those longs (a long, a word or a byte, often with
// what they hold), changes the block, reads them and notes the clock. The
// whole chip lets such loops rest until another cog's access could change
// what they read, so these programs try its wake-ups against the Verilog.

#include <cstdint>

#include "tests/system/cosim/cosim_program.h"

namespace owlet::cosim {

CosimProgram PollingProgram(uint64_t seed);

}  // namespace owlet::cosim
