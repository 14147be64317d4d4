// The reports the debug kernel adds to the protocol, through the debugger
// on both kernels: the program's own text in the Terminal, and a jump to the
// kernel's entry that no breakpoint made.
#include <gtest/gtest.h>

#include <string>

#include "tests/system/integration/debugger_on_sim.h"

namespace owlet::integration {
namespace {

class KernelReports : public ::testing::TestWithParam<Far> {};

std::string TerminalText(const DebuggerOnSim& d) {
  const std::string call = "ShowProgramText ";
  std::string text;
  for (const std::string& c : d.components.calls)
    if (c.starts_with(call)) text += c.substr(call.size());
  return text;
}

// The cog's own text, more than the kernel's ring holds, reaches the
// Terminal while the code runs and before the break at the end.
TEST_P(KernelReports, TheProgramsTextGoesToTheTerminal) {
  DebuggerOnSim d(std::string(OWLET_FIXTURES) + "/kernel/print_pasm.spin", GetParam());
  d.UncheckAll();
  d.SetChecked(d.Address("done"), true);
  EXPECT_EQ(d.Break(MenuId::Run), d.Address("done"));
  std::string digits;
  for (int i = 0; i < 7; ++i) digits += "9876543210";
  EXPECT_EQ(TerminalText(d), digits);
}

// A RET reached without its CALL jumps to cog address 0: not a break at the
// start address + 1 but the code standing in the kernel, said as such.
TEST_P(KernelReports, AJumpToTheKernelIsShownAsSuch) {
  DebuggerOnSim d(Fixture("lone_ret.spin"), GetParam());
  d.UncheckAll();
  d.Command(MenuId::Run);
  d.TicksUntilIdle(kMaxBreakTicks);
  EXPECT_EQ(d.st().RunState, kIdle);
  EXPECT_EQ(d.ui.status[1], "the code jumped to the kernel at 0");
  EXPECT_EQ(d.st().CurrentPc, 0);
  EXPECT_EQ(d.ui.status[0].substr(0, 7), "PC=$000");
  EXPECT_EQ(d.st().CogImage[d.Address("value")], 2u) << "the code ran to the RET";
}

// A step on such a jump runs it with temporary breakpoints that it never
// reaches: it is said as such too, with the program counter at 0.
TEST_P(KernelReports, AStepOnAJumpToTheKernelIsShownAsSuch) {
  DebuggerOnSim d(Fixture("lone_ret.spin"), GetParam());
  d.UncheckAll();
  d.st().CurrentPc = d.Address("tick_ret");
  d.Command(MenuId::Step);
  d.TicksUntilIdle(kMaxBreakTicks);
  EXPECT_EQ(d.st().RunState, kIdle);
  EXPECT_EQ(d.ui.status[1], "the code jumped to the kernel at 0");
  EXPECT_EQ(d.st().CurrentPc, 0);
  EXPECT_NE(d.Chip(d.Address("value")), BREAK_INSTRUCTION) << "the step's breakpoint after the RET is gone";
}

INSTANTIATE_TEST_SUITE_P(Kernels, KernelReports, ::testing::Values(Far::kStandIn, Far::kKernel), FarName);

}  // namespace
}  // namespace owlet::integration
