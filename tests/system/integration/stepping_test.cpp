// Single steps and steps over on the chip: every kind of instruction the
// step engine treats apart lands the program counter where the cog went,
// and the registers hold what the program computes.

#include <gtest/gtest.h>

#include "core/instruction_class.h"
#include "tests/system/integration/debugger_on_sim.h"
#include "text/number_text.h"

namespace owlet::integration {
namespace {

constexpr uint32_t kLedPin = 1u << 16;

// Against the stand-in and against the real kernel on the whole chip alike.
class Stepping : public ::testing::TestWithParam<Far> {};

TEST_P(Stepping, JumpGoesToItsTargetAndWaitcntIsSkipped) {
  DebuggerOnSim d("blink.spin", GetParam());
  const int32_t loop = d.Address("loop");
  const int32_t time = d.Address("time");
  const int32_t afterJump = d.Address("ledmask");
  // The example's own breakpoint on the XOR row stays checked: a step on a
  // planted breakpoint executes the instruction it replaced.
  ASSERT_TRUE(d.RowOf(loop).Checked);

  EXPECT_EQ(d.Break(MenuId::Step), loop);
  ASSERT_EQ(d.Chip(loop), BREAK_INSTRUCTION);

  EXPECT_EQ(d.Break(MenuId::Step), loop + 1);
  EXPECT_EQ(d.Chip(loop), BREAK_INSTRUCTION);
  EXPECT_NE(d.st().CogImage[kInaRegister] & kLedPin, 0u) << "the XOR turned the LED on";
  EXPECT_EQ(d.components.calls.back(), "DrawPins " + Hex(d.st().CogImage[kInaRegister], 8));

  EXPECT_EQ(d.Break(MenuId::Step), loop + 2);  // mov time, cnt
  EXPECT_EQ(d.Break(MenuId::Step), loop + 3);  // add time, delay
  const uint32_t timeBefore = d.st().CogImage[time];
  ASSERT_TRUE(IsWait(d.st().CogImage[loop + 3]));
  d.ui.statusHistory[1].clear();
  EXPECT_EQ(d.Break(MenuId::Step), loop + 4);
  EXPECT_EQ(d.ui.statusHistory[1], (std::vector<std::string>{"Step", "NOP Step", "Break"}));
  EXPECT_EQ(d.st().CogImage[time], timeBefore) << "WAITCNT did not run";

  // JMP #loop: the user's breakpoint on the target traps; the temporary one
  // after the jump, on the LED mask, is taken out again.
  EXPECT_EQ(d.Break(MenuId::Step), loop);
  EXPECT_EQ(d.Chip(afterJump), d.Assembled(afterJump));
  EXPECT_EQ(d.Chip(loop), BREAK_INSTRUCTION);
  EXPECT_EQ(d.st().TempBreakSlots, (std::array<int32_t, 2>{0, 0}));
}

TEST_P(Stepping, DjnzLoopsUntilTheCountIsOutThenFallsThrough) {
  DebuggerOnSim d("djnz_loop.spin", GetParam());
  d.UncheckAll();
  const int32_t loop = d.Address("loop");
  const int32_t count = d.Address("count");
  const int32_t sum = d.Address("sum");
  const int32_t after = d.Address("done") - 1;

  EXPECT_EQ(d.Break(MenuId::Step), kUserCodeStart + 1);
  EXPECT_EQ(d.Break(MenuId::Step), loop);
  uint32_t expectedSum = 0;
  for (uint32_t n = 10; n >= 1; --n) {
    SCOPED_TRACE("count " + std::to_string(n));
    EXPECT_EQ(d.Break(MenuId::Step), loop + 1);
    expectedSum += n;
    EXPECT_EQ(d.st().CogImage[sum], expectedSum);
    // A step on the watchpoint's row stops there like any other step.
    EXPECT_EQ(d.Break(MenuId::Step), n > 1 ? loop : after);
    EXPECT_EQ(d.st().CogImage[count], n - 1);
    EXPECT_EQ(d.Chip(loop), d.Assembled(loop));
    EXPECT_EQ(d.Chip(after), d.Assembled(after));
  }
  EXPECT_EQ(d.st().CogImage[sum], 55u);
}

TEST_P(Stepping, StepOffAPlantedBreakpointOnABranch) {
  DebuggerOnSim d("djnz_loop.spin", GetParam());
  d.UncheckAll();
  const int32_t loop = d.Address("loop");
  const int32_t djnz = loop + 1;
  const int32_t count = d.Address("count");
  d.SetChecked(djnz, true);

  EXPECT_EQ(d.Break(MenuId::Run), djnz);
  EXPECT_EQ(d.st().CogImage[count], 10u);
  EXPECT_EQ(d.Break(MenuId::Step), loop);
  EXPECT_EQ(d.st().CogImage[count], 9u);
  // The step took the breakpoint out to let the DJNZ run; the next step
  // puts it back while its row stays checked.
  EXPECT_EQ(d.Chip(djnz), d.Assembled(djnz));
  EXPECT_EQ(d.Break(MenuId::Step), djnz);
  EXPECT_EQ(d.Chip(djnz), BREAK_INSTRUCTION);
  EXPECT_EQ(d.Break(MenuId::Step), loop);
  EXPECT_EQ(d.st().CogImage[count], 8u);
}

TEST_P(Stepping, CallGoesIntoTheSubroutineAndRetComesBackAfterIt) {
  DebuggerOnSim d("subroutine.spin", GetParam());
  d.UncheckAll();
  const int32_t firstCall = kUserCodeStart + 1;
  const int32_t sub = d.Address("double");
  const int32_t ret = d.Address("double_ret");
  const int32_t value = d.Address("value");

  EXPECT_EQ(d.Break(MenuId::Step), firstCall);
  EXPECT_EQ(d.Break(MenuId::Step), sub);
  EXPECT_EQ(SourceField(d.st().CogImage[ret]), firstCall + 1) << "the CALL wrote its return address";
  EXPECT_EQ(d.Break(MenuId::Step), ret);
  EXPECT_EQ(d.st().CogImage[value], 10u);
  EXPECT_EQ(d.Break(MenuId::Step), firstCall + 1);
  EXPECT_EQ(d.Break(MenuId::Step), sub);
  EXPECT_EQ(SourceField(d.st().CogImage[ret]), firstCall + 2);
  EXPECT_EQ(d.Break(MenuId::Step), ret);
  EXPECT_EQ(d.Break(MenuId::Step), firstCall + 2);
  EXPECT_EQ(d.st().CogImage[value], 20u);
  // No temporary breakpoint is left in the code.
  for (int32_t a = kUserCodeStart; a < value; ++a) {
    if (a == ret) continue;
    EXPECT_EQ(d.Chip(a), d.Assembled(a)) << "address " << a;
  }
}

TEST_P(Stepping, StepOverRunsTheSubroutineAndLandsAfterTheCall) {
  DebuggerOnSim d("subroutine.spin", GetParam());
  d.UncheckAll();
  const int32_t firstCall = kUserCodeStart + 1;
  const int32_t value = d.Address("value");

  EXPECT_EQ(d.Break(MenuId::Step), firstCall);
  EXPECT_EQ(d.Break(MenuId::StepOver), firstCall + 1);
  EXPECT_EQ(d.st().CogImage[value], 10u);
  EXPECT_EQ(d.ui.status[0], "PC=$00E  Z=0 C=0");
  EXPECT_EQ(d.Break(MenuId::StepOver), firstCall + 2);
  EXPECT_EQ(d.st().CogImage[value], 20u);
  // A step over a plain instruction is a plain step.
  EXPECT_EQ(d.Break(MenuId::StepOver), firstCall + 3);
  EXPECT_EQ(d.st().CogImage[d.Address("answer")], 20u);
}

TEST_P(Stepping, StepOverStopsAtABreakpointInsideTheSubroutine) {
  DebuggerOnSim d("subroutine.spin", GetParam());
  const int32_t firstCall = kUserCodeStart + 1;
  const int32_t sub = d.Address("double");
  ASSERT_TRUE(d.RowOf(sub).Checked);

  EXPECT_EQ(d.Break(MenuId::Step), firstCall);
  EXPECT_EQ(d.Break(MenuId::StepOver), sub);
  // The temporary breakpoint after the call is gone; the user's stays.
  EXPECT_EQ(d.Chip(firstCall + 1), d.Assembled(firstCall + 1));
  EXPECT_EQ(d.Chip(sub), BREAK_INSTRUCTION);
  EXPECT_EQ(d.st().CogImage[d.Address("value")], 5u);
}

// Set Address on a line without address leaves the program counter, so the
// next step runs the user's code, not the kernel's entry at 0.
TEST_P(Stepping, SetAddressOnALabelKeepsTheProgramCounter) {
  DebuggerOnSim d("blink.spin", GetParam());
  d.UncheckAll();
  d.listing().SelectedRow = d.st().LineMap[d.Address("start")] - 1;  // the blank line before
  ASSERT_TRUE(d.listing().Rows[static_cast<size_t>(d.listing().SelectedRow)].AddrText.empty());
  d.Command(MenuId::SetAddress);
  EXPECT_EQ(d.ui.status[1], "No address on this line");
  EXPECT_EQ(d.st().CurrentPc, kUserCodeStart);
  EXPECT_EQ(d.Break(MenuId::Step), kUserCodeStart + 1);
  EXPECT_EQ(d.st().CogImage[kDiraRegister], kLedPin) << "the step ran MOV DIRA";
}

// F9 on the current row, then F8: the row's instruction is stepped, not the
// breakpoint just planted there, and the breakpoint stays for the next pass.
TEST_P(Stepping, AStepAtARowCheckedJustNowStepsItsInstruction) {
  DebuggerOnSim d("djnz_loop.spin", GetParam());
  d.UncheckAll();
  const int32_t start = d.Address("start");  // mov count, #10
  ASSERT_EQ(d.st().CurrentPc, start);
  d.listing().SelectedRow = d.st().LineMap[start];
  d.Command(MenuId::ToggleBreakpoint);
  EXPECT_EQ(d.Break(MenuId::Step), start + 1);
  EXPECT_EQ(d.st().CogImage[d.Address("count")], 10u);
  EXPECT_EQ(d.Chip(start), BREAK_INSTRUCTION);
}

INSTANTIATE_TEST_SUITE_P(Kernels, Stepping, ::testing::Values(Far::kStandIn, Far::kKernel), FarName);

}  // namespace
}  // namespace owlet::integration
