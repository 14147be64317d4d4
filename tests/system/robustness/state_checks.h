#pragma once
// What must hold of the state record whatever the chip sends: it stays in
// range (tests/support/state_rules.h), and RunState moves only as execution
// control allows.

#include <gtest/gtest.h>

#include <string>

#include "core/debug_state.h"
#include "tests/support/state_rules.h"

namespace owlet::testing {

inline void ExpectStateInRange(const DebugState& st) { EXPECT_EQ(StateOutOfRange(st), ""); }

// What one timer tick may do to RunState: nothing is read while idle; a break
// ends a run or step (or, at a watchpoint, pauses and steps on); a break
// that ends the step of a step-then-run runs the code on, unless the report
// said the code jumped to the kernel's entry (jumpedToKernel): it stands
// there.
inline bool TickMayChangeRunState(int before, int after, bool atWatchpoint, bool jumpedToKernel) {
  switch (before) {
    case kIdle: return after == kIdle;
    case kRunning: return after == kIdle || after == kRunning || (atWatchpoint && after == kStepThenRun);
    case kStepThenRun: return after == kRunning || after == kStepThenRun || (jumpedToKernel && after == kIdle);
  }
  return false;
}

// Status field 1 after a break report that said the code jumped to the
// kernel's entry.
inline bool JumpedToKernel(const std::string& status) { return status == "the code jumped to the kernel at 0"; }

}  // namespace owlet::testing
