#pragma once
// What must hold of the state record whatever the chip sends: every cog
// address in it indexes the cog's tables, and RunState moves only as
// execution control allows.

#include <gtest/gtest.h>

#include "core/debug_state.h"

namespace owlet::testing {

inline void ExpectStateInRange(const DebugState& st) {
  EXPECT_GE(st.CurrentPc, 0);
  EXPECT_LT(st.CurrentPc, kCogLongs);
  for (int32_t slot : st.TempBreakSlots) {
    EXPECT_GE(slot, 0);
    EXPECT_LT(slot, kCogLongs);
  }
  EXPECT_GE(st.AddrCount, 0);
  EXPECT_LE(st.AddrCount, kCogLongs);
  EXPECT_TRUE(st.RunState == kIdle || st.RunState == kRunning || st.RunState == kStepThenRun)
      << st.RunState;
}

// What one timer tick may do to RunState: nothing is read while idle; a break
// ends a run or step (or, at a watchpoint, pauses and steps on); a break
// that ends the step of a step-then-run runs the code on.
inline bool TickMayChangeRunState(int before, int after, bool atWatchpoint) {
  switch (before) {
    case kIdle: return after == kIdle;
    case kRunning: return after == kIdle || after == kRunning || (atWatchpoint && after == kStepThenRun);
    case kStepThenRun: return after == kRunning || after == kStepThenRun;
  }
  return false;
}

}  // namespace owlet::testing
