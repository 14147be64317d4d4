#pragma once
// Running, stopping and single-stepping the user's cog code through the
// debug kernel, and reading the kernel's break and pin reports.

#include "core/context.h"

namespace owlet {

// Plants the breakpoint instruction at every address of the program that
// takes one and whose listing row is checked, and restores the other
// addresses where one is planted. The kernel's longs are left alone.
void SyncBreakpoints(Context& cx);

// Starts one step at CurrentPc (a Step over when StepOverFlag is set).
// Branches run to temporary breakpoints on both places they can go.
void StepOnce(Context& cx);

// Menu commands.
void Run(Context& cx);
void Stop(Context& cx);
void Step(Context& cx);
void StepOver(Context& cx);

// Run to Cursor: a temporary breakpoint at the address, then Run as F5
// runs. The breakpoint goes at the next break that leaves the program
// stopped, wherever it is, at Stop and at a load. An address that takes no
// breakpoint (data, the kernel's longs, beyond the program) gets none.
void RunToCursor(Context& cx, int32_t address);

// Once per timer tick while the port is open: handles at most one report the
// kernel has sent since a run or step was started.
void PollKernel(Context& cx);

}  // namespace owlet
