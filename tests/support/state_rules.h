#pragma once
// What must hold of the state record whatever the chip sends: every cog
// address in it indexes the cog's tables and RunState is one of its values.
// Plain C++, for the tests and the fuzzing harnesses alike.

#include <string>

#include "core/debug_state.h"

namespace owlet::testing {

// Empty when all holds; else the first rule the state breaks, with the value.
inline std::string StateOutOfRange(const DebugState& st) {
  auto inCog = [](int32_t a) { return a >= 0 && a < kCogLongs; };
  if (!inCog(st.CurrentPc)) return "CurrentPc " + std::to_string(st.CurrentPc) + " outside the cog";
  for (int32_t slot : st.TempBreakSlots) {
    if (!inCog(slot)) return "temporary breakpoint " + std::to_string(slot) + " outside the cog";
  }
  if (st.AddrCount < 0 || st.AddrCount > kCogLongs) {
    return "AddrCount " + std::to_string(st.AddrCount) + " outside the cog";
  }
  if (st.RunState != kIdle && st.RunState != kRunning && st.RunState != kStepThenRun) {
    return "RunState " + std::to_string(st.RunState) + " is no run state";
  }
  return {};
}

}  // namespace owlet::testing
