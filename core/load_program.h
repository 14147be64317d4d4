#pragma once
// The load sequence: after a program has been put into the chip, bring the
// cog image and the listing up to date.

#include "core/context.h"

namespace owlet {

// Works on SourcePath and the port: stops the code, dumps the cog, scans the
// source and, with the port open, asks for the info long (program counter 12).
// Leaves RunState, the step flags and TempBreakSlots as they were; forgets
// Run to Cursor's breakpoint.
void LoadProgram(Context& cx);

}  // namespace owlet
