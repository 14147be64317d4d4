// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fast loop: a cog's instructions that touch nothing shared, run alone
// while its clock is below its limit (Cog::ahead.limit).

#include <cstdint>

namespace owlet::sim {

struct Cog;

// Runs the cog's instructions with RAM, literal, PAR or CNT operands and
// the WAITCNTs that end before the limit (CNT reads t + cntBase during
// clock t); false when its next instruction needs the flight. A jump to the
// cog's trap address ends the run with stops.trapped set (true).
bool RunFast(Cog& cog, uint64_t cntBase);

}  // namespace owlet::sim
