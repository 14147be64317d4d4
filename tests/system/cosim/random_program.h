// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Seeded random programs for the co-simulation: cog 0 starts up to three
// more cogs from hub RAM, and every cog runs random instructions with random
// operands (ALU operations on data and on the special registers, hub reads
// and writes into a window all cogs share, the hub's system operations,
// bounded loops, forward jumps, waits, counters, code that changes the code
// ahead of it), its whole body repeated a few times. The same seed gives the
// same program, so a failure replays from its seed.
//
// Left out, as the virtual chip does not claim them exact: the PLL counter modes,
// the video generator (VCFG, VSCL, WAITVID), the unused opcodes $04-$07, and
// the reboot of clkset (the table of programs has one).

#include <cstdint>

#include "tests/system/cosim/cosim_program.h"

namespace owlet::cosim {

CosimProgram RandomProgram(uint64_t seed);

}  // namespace owlet::cosim
