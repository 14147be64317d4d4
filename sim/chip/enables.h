// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system operations whose effects reach past the hub: a cog's enable as
// hub.v switches it for COGINIT and COGSTOP, and CLKSET.

#include <cstdint>

namespace owlet::sim {

struct Machine;

// A start (on) or stop of cog `id` after the edge of `key`; a start loads
// from `pointer` (LoadPointer).
void ScheduleEnable(Machine& m, int id, bool on, uint64_t key, uint32_t pointer);
// The scheduled start or stop of cog `id` takes effect.
void ApplyEnable(Machine& m, int id);
// CLKSET wrote `cfg` at `clock`.
void ClockSet(Machine& m, uint8_t cfg, uint64_t clock);

}  // namespace owlet::sim
