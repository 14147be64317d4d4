// Running on the chip: to a breakpoint, on from one, past a watchpoint, and
// stopped while the code runs.

#include <gtest/gtest.h>

#include <set>

#include "core/instruction_class.h"
#include "tests/system/integration/debugger_on_sim.h"
#include "text/number_text.h"

namespace owlet::integration {
namespace {

using Strings = std::vector<std::string>;

constexpr uint32_t kLedPin = 1u << 16;

// The table example: its two breakpoints are the MOVS that patches the
// fetch and the loop at the end.
struct TableProgram {
  explicit TableProgram(Far far) : d("table.spin", far) {}
  DebuggerOnSim d;
  int32_t patch = d.Address("again") + 2;
  int32_t fetch = d.Address("fetch");
  int32_t done = d.Address("done");
  int32_t table = d.Address("table");
  int32_t index = d.Address("index");
  int32_t total = d.Address("total");

  uint32_t Reg(int32_t address) const { return d.state->CogImage[static_cast<size_t>(address)]; }
};

// Against the stand-in and against the real kernel on the whole chip alike.
class Running : public ::testing::TestWithParam<Far> {};

TEST_P(Running, RunStopsAtTheFirstBreakpointAndShowsIt) {
  TableProgram t{GetParam()};
  DebuggerOnSim& d = t.d;
  ASSERT_TRUE(d.RowOf(t.patch).Checked);
  d.ui.statusHistory[1].clear();

  EXPECT_EQ(d.Break(MenuId::Run), t.patch);
  EXPECT_EQ(d.ui.statusHistory[1], (Strings{"Run..", "Break"}));
  EXPECT_EQ(d.ui.status[0], "PC=$010  Z=0 C=0");
  EXPECT_EQ(d.RowOf(t.patch).Background[0], kColourPcRow);
  EXPECT_EQ(d.ui.visibleRequests.back(), d.st().LineMap[t.patch]);
  // The chip holds the breakpoint; the listing shows the MOVS it replaced.
  EXPECT_EQ(d.Chip(t.patch), BREAK_INSTRUCTION);
  EXPECT_EQ(d.RowOf(t.patch).AddrText, "010 " + Hex(d.Assembled(t.patch), 8));
  EXPECT_EQ(t.Reg(t.index), 0u);
  EXPECT_EQ(t.Reg(d.Address("ptr")), static_cast<uint32_t>(t.table));
}

TEST_P(Running, RunFromAPlantedBreakpointStepsOffItFirst) {
  TableProgram t{GetParam()};
  DebuggerOnSim& d = t.d;
  ASSERT_EQ(d.Break(MenuId::Run), t.patch);

  const uint32_t entries[] = {3, 5, 7, 11};
  uint32_t expectedTotal = 0;
  for (uint32_t pass = 1; pass <= 3; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    expectedTotal += entries[pass - 1];
    d.ui.statusHistory[1].clear();
    d.ui.pumps.clear();
    EXPECT_EQ(d.Break(MenuId::Run), t.patch);
    EXPECT_EQ(d.ui.statusHistory[1], (Strings{"Step", "Run..", "Break"}));
    EXPECT_EQ(d.ui.pumps, (std::vector<int>{10}));
    EXPECT_EQ(t.Reg(t.index), pass);
    EXPECT_EQ(t.Reg(t.total), expectedTotal);
    EXPECT_EQ(d.Chip(t.patch), BREAK_INSTRUCTION);
  }

  EXPECT_EQ(d.Break(MenuId::Run), t.done);
  EXPECT_EQ(t.Reg(t.total), 26u);
  EXPECT_EQ(t.Reg(t.index), 4u);
  EXPECT_EQ(d.ui.status[0], "PC=$016  Z=1 C=0");
  // The fetch was patched to read the table's last entry; the code column
  // shows the patched instruction.
  EXPECT_EQ(SourceField(t.Reg(t.fetch)), t.table + 3);
  EXPECT_EQ(d.RowOf(t.fetch).AddrText, Hex(static_cast<uint32_t>(t.fetch), 3) + " " + Hex(d.Chip(t.fetch), 8));
}

// The loop's ADD carries the example's watchpoint; one on its DJNZ, a
// branch, is stepped with temporary breakpoints and has to be planted again
// for the next pass.
TEST_P(Running, WatchpointShowsEveryPassAndRunsOnToTheBreakpoint) {
  for (const int32_t offset : {0, 1}) {
    SCOPED_TRACE(offset == 0 ? "on the ADD" : "on the DJNZ");
    DebuggerOnSim d("djnz_loop.spin", GetParam());
    const int32_t loop = d.Address("loop");
    const int32_t watched = loop + offset;
    const int32_t after = d.Address("done") - 1;
    ASSERT_TRUE(d.RowOf(loop).Checked);
    ASSERT_EQ(d.RowOf(loop).TextColour[0], kColourWatchpoint);
    ASSERT_TRUE(d.RowOf(after).Checked);
    if (watched != loop) {
      d.SetChecked(loop, false);
      d.listing().SelectedRow = d.st().LineMap[watched];
      d.Command(MenuId::ToggleWatchpoint);
    }
    d.ui.statusHistory[1].clear();

    EXPECT_EQ(d.Break(MenuId::Run), after);
    Strings expected{"Run.."};
    for (int pass = 0; pass < 10; ++pass) expected.insert(expected.end(), {"Break", "Watch..", "Run.."});
    expected.push_back("Break");
    EXPECT_EQ(d.ui.statusHistory[1], expected);
    EXPECT_EQ(d.ui.status[0], "PC=$010  Z=0 C=0");
    EXPECT_EQ(d.st().CogImage[d.Address("sum")], 55u);
    EXPECT_EQ(d.st().CogImage[d.Address("count")], 0u);
    EXPECT_EQ(d.Chip(watched), BREAK_INSTRUCTION);
  }
}

// The step off a breakpoint on a branch takes the breakpoint out of the
// chip; the run that follows must find it again on the next pass.
TEST_P(Running, ABreakpointOnABranchStopsEveryPass) {
  DebuggerOnSim d("djnz_loop.spin", GetParam());
  const int32_t djnz = d.Address("loop") + 1;
  const int32_t count = d.Address("count");
  d.UncheckAll();
  d.SetChecked(djnz, true);
  for (uint32_t pass = 0; pass < 4; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    EXPECT_EQ(d.Break(MenuId::Run), djnz);
    EXPECT_EQ(d.st().CogImage[count], 10 - pass);
    EXPECT_EQ(d.Chip(djnz), BREAK_INSTRUCTION);
  }
}

// Program events are dropped during the two pauses, but a Stop chosen then
// is carried out when the pause ends: a tight watched loop spends most of
// its time in them.
TEST_P(Running, AStopChosenDuringAPauseStopsTheCode) {
  struct Case {
    const char* pause;
    bool fromBreakpoint;  // the pause after the step off a breakpoint, else a watchpoint's
    Strings statuses;
  };
  const Case cases[] = {
      {"at a watchpoint", false, {"Run..", "Break", "Watch..", "Stopped"}},
      {"after the step off a breakpoint", true, {"Step", "Stopped"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pause);
    DebuggerOnSim d("djnz_loop.spin", GetParam());
    const int32_t loop = d.Address("loop");
    if (c.fromBreakpoint) {
      d.RowOf(loop).TextColour[0] = kColourBlack;
      ASSERT_EQ(d.Break(MenuId::Run), loop);
    }
    d.ui.statusHistory[1].clear();
    d.ui.stopInNextPump = true;
    d.Command(MenuId::Run);
    d.Ticks(50);
    EXPECT_EQ(d.ui.statusHistory[1], c.statuses);
    EXPECT_EQ(d.st().RunState, kIdle);
    EXPECT_EQ(d.st().CurrentPc, kUserCodeStart);
    EXPECT_EQ(d.ui.pumps.size(), 1u) << "nothing ran on after the pause";
    d.ExpectCodeColumnShowsChip();
  }
}

TEST_P(Running, MarksSetWithTheMenuCommandsAreWhatTheRunObeys) {
  DebuggerOnSim d("subroutine.spin", GetParam());
  const int32_t sub = d.Address("double");
  const int32_t done = d.Address("done");
  d.Command(MenuId::ClearAllBreakpoints);
  d.listing().SelectedRow = d.st().LineMap[sub];
  d.Command(MenuId::ToggleWatchpoint);
  d.listing().SelectedRow = d.st().LineMap[done];
  d.Command(MenuId::ToggleBreakpoint);
  d.ui.statusHistory[1].clear();

  // Both calls pass the watchpoint in the subroutine; the run ends at the
  // breakpoint.
  EXPECT_EQ(d.Break(MenuId::Run), done);
  EXPECT_EQ(d.ui.statusHistory[1], (Strings{"Run..", "Break", "Watch..", "Run..", "Break", "Watch..",
                                            "Run..", "Break"}));
  EXPECT_EQ(d.st().CogImage[d.Address("answer")], 20u);
  EXPECT_EQ(d.Chip(sub), BREAK_INSTRUCTION);
  EXPECT_EQ(d.Chip(done), BREAK_INSTRUCTION);

  // Cleared marks leave the chip at the next run, once the packets are
  // through the line.
  d.Command(MenuId::ClearAllBreakpoints);
  d.Command(MenuId::Run);
  d.Ticks(1);
  EXPECT_EQ(d.Chip(sub), d.Assembled(sub));
  EXPECT_EQ(d.Chip(done), d.Assembled(done));
  EXPECT_EQ(d.st().RunState, kRunning);
}

// Checks on rows that take no breakpoint: the first org line (which stands
// for every address that starts no row), the kernel's longs, the table and a
// res line. None of them is planted; the program's data and the kernel stay
// whole and the sum comes out right.
TEST_P(Running, ChecksOnDataAndTheKernelPlantNothing) {
  TableProgram t{GetParam()};
  DebuggerOnSim& d = t.d;
  std::array<uint32_t, kCogLongs> before{};
  for (int32_t a = 0; a < kCogLongs; ++a) before[static_cast<size_t>(a)] = d.Chip(a);
  d.UncheckAll();
  d.listing().Rows[0].Checked = true;
  d.SetChecked(0, true);
  d.SetChecked(t.table, true);
  d.SetChecked(t.index, true);
  d.SetChecked(t.done, true);

  EXPECT_EQ(d.Break(MenuId::Run), t.done);
  EXPECT_EQ(t.Reg(t.total), 26u);
  for (int32_t a = 0; a < kParRegister; ++a) {
    if (a == t.done) continue;
    EXPECT_NE(d.Chip(a), BREAK_INSTRUCTION) << "address " << a;
    // Register 9 takes the return address of every breakpoint; the real
    // kernel's slot holds what it did last.
    const bool kernel = a < kUserCodeStart && a != 9 && !d.KernelScratch(a);
    if (kernel || (a >= t.table && a < t.table + 4)) {
      EXPECT_EQ(d.Chip(a), before[static_cast<size_t>(a)]) << "address " << a;
    }
  }
}

TEST_P(Running, StopWhileRunningRestartsTheCodeWithoutBreakpoints) {
  DebuggerOnSim d("res_area.spin", GetParam());
  const int32_t fill = d.Address("fill");
  const int32_t done = d.Address("done");
  ASSERT_EQ(d.Break(MenuId::Run), fill);

  // A breakpoint the code never comes back to stays planted while it runs.
  d.SetChecked(fill, false);
  d.SetChecked(done, false);
  d.SetChecked(kUserCodeStart, true);
  d.ui.statusHistory[1].clear();
  d.Command(MenuId::Run);
  d.Ticks(10);
  ASSERT_EQ(d.st().RunState, kRunning);
  // The breakpoint under the program counter was taken out before the run,
  // so there was nothing to step off.
  EXPECT_EQ(d.ui.statusHistory[1], (Strings{"Run.."}));
  ASSERT_EQ(d.Chip(kUserCodeStart), BREAK_INSTRUCTION);

  d.Command(MenuId::Stop);
  EXPECT_EQ(d.ui.status[1], "Stopped");
  EXPECT_EQ(d.st().RunState, kIdle);
  EXPECT_EQ(d.st().CurrentPc, kUserCodeStart);
  EXPECT_EQ(d.st().CleanImage, d.st().CogImage);
  EXPECT_EQ(d.st().TempBreakSlots, (std::array<int32_t, 2>{0, 0}));
  for (int32_t a = 0; a < kCogLongs; ++a) {
    EXPECT_NE(d.Chip(a), BREAK_INSTRUCTION) << "address " << a;
    // The special registers are live; the rest holds still.
    if (a < kParRegister && !d.KernelScratch(a)) {
      EXPECT_EQ(d.st().CogImage[a], d.Chip(a)) << "address " << a;
    }
  }
  d.ExpectCodeColumnShowsChip();
  d.ExpectOnlyPcRowHighlighted();

  // Nothing is read while nothing is awaited.
  const size_t calls = d.components.calls.size();
  d.Ticks(10);
  EXPECT_EQ(d.components.calls.size(), calls);

  // From the restart the code runs through its loop to the end.
  d.SetChecked(kUserCodeStart, false);
  d.SetChecked(done, true);
  EXPECT_EQ(d.Break(MenuId::Run), done);
  const int32_t buffer = d.Address("buffer");
  for (int32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(d.st().CogImage[static_cast<size_t>(buffer + i)], static_cast<uint32_t>(8 - i)) << i;
  }
}

TEST_P(Running, ABreakpointInATimedLoopStopsAtEveryToggle) {
  DebuggerOnSim d("blink.spin", GetParam());
  const int32_t loop = d.Address("loop");
  ASSERT_TRUE(d.RowOf(loop).Checked);  // the example's own breakpoint
  EXPECT_EQ(d.Break(MenuId::Run), loop);
  // Each Run goes on to the next toggle a quarter second later (7 ticks),
  // not after a wait for CNT to come round.
  for (int toggle = 0; toggle < 3; ++toggle) {
    EXPECT_EQ(d.Break(MenuId::Run, 20), loop) << toggle;
  }
}

// The timed loop: a WAITCNT with a breakpoint, one pass every two seconds
// (longer than a watchpoint holds the code). Each executed wait moves TIME
// on by the delay; a skipped one leaves it.
struct TimedLoop {
  DebuggerOnSim d{Fixture("timed_loop.spin")};
  int32_t loop = d.Address("loop");
  uint32_t delay = d.Assembled(d.Address("delay"));
  uint32_t firstTarget = 0;

  uint32_t Reg(const std::string& label) { return d.st().CogImage[static_cast<size_t>(d.Address(label))]; }
  // Each pass has waited for its own second.
  void ExpectTimingKept() {
    const uint32_t passes = Reg("passes");
    EXPECT_EQ(Reg("time"), firstTarget + passes * delay) << "after " << passes << " passes";
    EXPECT_GE(d.clock.NowUs(), int64_t{passes} * 2'000'000);
    for (const std::string& text : d.ui.statusHistory[1]) EXPECT_NE(text, "NOP Step");
  }
};

TEST_P(Running, ARunFromABreakpointOnAWaitExecutesTheWait) {
  TimedLoop t;
  ASSERT_TRUE(t.d.RowOf(t.loop).Checked);
  ASSERT_EQ(t.d.Break(MenuId::Run), t.loop);
  t.firstTarget = t.Reg("time");
  for (uint32_t pass = 1; pass <= 3; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    EXPECT_EQ(t.d.Break(MenuId::Run), t.loop);
    EXPECT_EQ(t.Reg("passes"), pass);
    t.ExpectTimingKept();
  }
}

TEST_P(Running, ARunPastAWatchpointOnAWaitExecutesTheWait) {
  TimedLoop t;
  ASSERT_EQ(t.d.Break(MenuId::Run), t.loop);
  t.firstTarget = t.Reg("time");
  t.d.RowOf(t.loop).TextColour[0] = kColourWatchpoint;
  t.d.Command(MenuId::Run);
  t.d.Ticks(250);  // ten seconds
  EXPECT_GE(t.Reg("passes"), 3u);
  t.ExpectTimingKept();
}

TEST_P(Running, PinReportsFollowTheLedWhileTheCodeRuns) {
  DebuggerOnSim d("blink.spin", GetParam());
  d.UncheckAll();
  const size_t mark = d.components.calls.size();
  d.Command(MenuId::Run);
  d.Ticks(40);  // 1.6 s: the LED toggles every quarter second
  ASSERT_EQ(d.st().RunState, kRunning);

  std::set<bool> ledLevels;
  int reports = 0;
  for (size_t i = mark; i < d.components.calls.size(); ++i) {
    const std::string& call = d.components.calls[i];
    if (call.rfind("DrawPins ", 0) != 0) continue;
    ++reports;
    ledLevels.insert((ParseHex(call.substr(9)) & kLedPin) != 0);
  }
  // One report every 100 ms.
  EXPECT_GE(reports, 14);
  EXPECT_EQ(ledLevels, (std::set<bool>{false, true}));

  d.Command(MenuId::Stop);
  EXPECT_EQ(d.ui.status[1], "Stopped");
  EXPECT_EQ(d.st().CogImage[kDiraRegister], 0u) << "the restarted code has not run yet";
}

INSTANTIATE_TEST_SUITE_P(Kernels, Running, ::testing::Values(Far::kStandIn, Far::kKernel), FarName);

}  // namespace
}  // namespace owlet::integration
