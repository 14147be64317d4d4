// Run to Cursor on the chip: a temporary breakpoint at the selected row, a
// run as F5 runs, and the breakpoint gone at the next break, whichever it is.

#include <gtest/gtest.h>

#include "tests/system/integration/debugger_on_sim.h"

namespace owlet::integration {
namespace {

using Strings = std::vector<std::string>;

class RunToCursor : public ::testing::TestWithParam<Far> {};

// No breakpoint instruction in the chip but on the rows the user checked.
void ExpectOnlyCheckedRowsPlanted(DebuggerOnSim& d) {
  for (int32_t a = kUserCodeStart; a < d.st().AddrCount; ++a) {
    const bool checked = d.st().LineMap[a] != 0 && d.RowOf(a).Checked;
    if (!checked) {
      EXPECT_NE(d.Chip(a), BREAK_INSTRUCTION) << "address " << a;
    }
  }
  EXPECT_EQ(d.st().CursorBreak, 0);
}

int32_t RunToRow(DebuggerOnSim& d, int32_t address) {
  d.listing().SelectedRow = d.st().LineMap[address];
  return d.Break(MenuId::RunToCursor);
}

TEST_P(RunToCursor, StopsAtTheChosenRowAndLeavesNoBreakpointBehind) {
  DebuggerOnSim d("table.spin", GetParam());
  d.UncheckAll();
  const int32_t add = d.Address("fetch") + 1;  // add total, value
  d.ui.statusHistory[1].clear();

  EXPECT_EQ(RunToRow(d, add), add);
  EXPECT_EQ(d.ui.statusHistory[1], (Strings{"Run..", "Break"}));
  EXPECT_EQ(d.st().CogImage[d.Address("index")], 1u) << "the first pass";
  EXPECT_EQ(d.Chip(add), d.Assembled(add));
  ExpectOnlyCheckedRowsPlanted(d);

  // Nothing is left to stop the next pass: the run ends in the program's
  // own last loop.
  d.Command(MenuId::Run);
  d.Ticks(20);
  EXPECT_EQ(d.st().RunState, kRunning);
  EXPECT_EQ(d.Chip(d.Address("total")), 26u);
}

// A checked row on the way stops the run first; the cursor's breakpoint
// goes all the same.
TEST_P(RunToCursor, ABreakpointMetFirstStopsTheRunAndTheCursorsBreakpointGoes) {
  DebuggerOnSim d("table.spin", GetParam());
  const int32_t patch = d.Address("again") + 2;
  const int32_t done = d.Address("done");
  d.UncheckAll();
  d.SetChecked(patch, true);

  EXPECT_EQ(RunToRow(d, done), patch);
  EXPECT_NE(d.Chip(done), BREAK_INSTRUCTION);
  ExpectOnlyCheckedRowsPlanted(d);
  EXPECT_EQ(d.Chip(patch), BREAK_INSTRUCTION);

  // On from the checked row: it traps on every pass, done never does.
  for (int pass = 2; pass <= 4; ++pass) EXPECT_EQ(d.Break(MenuId::Run), patch) << pass;
  d.SetChecked(patch, false);
  d.Command(MenuId::Run);
  d.Ticks(20);
  EXPECT_EQ(d.st().RunState, kRunning) << "no breakpoint at done";
}

// From the chosen row itself the code runs once round the loop and stops
// when it comes back.
TEST_P(RunToCursor, OnTheCurrentRowRunsRoundTheLoopBackToIt) {
  DebuggerOnSim d("djnz_loop.spin", GetParam());
  d.UncheckAll();
  for (ListingRow& row : d.listing().Rows) row.TextColour[0].reset();  // no watchpoint
  const int32_t loop = d.Address("loop");
  const int32_t count = d.Address("count");

  ASSERT_EQ(RunToRow(d, loop), loop);
  EXPECT_EQ(d.st().CogImage[count], 10u);
  ASSERT_EQ(RunToRow(d, loop), loop);
  EXPECT_EQ(d.st().CogImage[count], 9u);
  ExpectOnlyCheckedRowsPlanted(d);
}

// A watchpoint on the way shows its passes; the run goes on to the cursor.
TEST_P(RunToCursor, AWatchpointOnTheWayOnlyPausesTheRun) {
  DebuggerOnSim d("djnz_loop.spin", GetParam());
  const int32_t after = d.Address("done") - 1;
  d.SetChecked(after, false);
  ASSERT_EQ(d.RowOf(d.Address("loop")).TextColour[0], kColourWatchpoint);
  d.ui.statusHistory[1].clear();

  EXPECT_EQ(RunToRow(d, after), after);
  Strings expected{"Run.."};
  for (int pass = 0; pass < 10; ++pass) expected.insert(expected.end(), {"Break", "Watch..", "Run.."});
  expected.push_back("Break");
  EXPECT_EQ(d.ui.statusHistory[1], expected);
  EXPECT_EQ(d.st().CogImage[d.Address("sum")], 55u);
  ExpectOnlyCheckedRowsPlanted(d);
}

// A Stop before the break takes the cursor's breakpoint out with the rest.
TEST_P(RunToCursor, AStopEndsIt) {
  DebuggerOnSim d("table.spin", GetParam());
  d.UncheckAll();
  const int32_t done = d.Address("done");
  d.listing().SelectedRow = d.st().LineMap[done];
  d.Command(MenuId::RunToCursor);
  d.Command(MenuId::Stop);
  ExpectOnlyCheckedRowsPlanted(d);
  d.Command(MenuId::Run);
  d.Ticks(20);
  EXPECT_EQ(d.st().RunState, kRunning);
}

INSTANTIATE_TEST_SUITE_P(Kernels, RunToCursor, ::testing::Values(Far::kStandIn, Far::kKernel), FarName);

// A row that takes no breakpoint, or none at all, runs nothing.
TEST(RunToCursorRefused, WithoutAnInstructionRowSaysWhyAndSendsNothing) {
  DebuggerOnSim d("table.spin");
  struct Case {
    int row;
    const char* said;
  };
  const int table = d.st().LineMap[d.Address("table")];
  for (const Case c : {Case{-1, "Select a line (click on Addr)"}, Case{0, "No Breakpoint on a line without address"},
                       Case{d.st().LineMap[3], "No Breakpoint in the debug kernel"},
                       Case{table, "No Breakpoint on data"}}) {
    d.listing().SelectedRow = c.row;
    d.Command(MenuId::RunToCursor);
    EXPECT_EQ(d.ui.status[1], c.said) << c.row;
    EXPECT_EQ(d.st().RunState, kIdle) << c.row;
    EXPECT_EQ(d.st().CursorBreak, 0) << c.row;
  }
}

}  // namespace
}  // namespace owlet::integration
