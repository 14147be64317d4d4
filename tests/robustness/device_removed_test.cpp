// The serial device goes away while the code runs (an adapter pulled out, the
// other end of the line closed): the timer keeps ticking without a hang or a
// busy wait, and Stop reports that no data came.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "core/kernel_link.h"
#include "core/posix_clock.h"
#include "core/posix_serial_port.h"
#include "core/program_flow.h"
#include "tests/robustness/pty_chip.h"
#include "tests/robustness/state_checks.h"
#include "tests/support/test_program.h"

namespace owlet::testing {
namespace {

constexpr int kTicks = 200;
const char kNoDataMessage[] = "no data - assembly code with Debug Kernel\nloaded in Propeller chip?";

void Tick(Context& cx) { Dispatch(cx, Event::Of(EventKind::TimerTick, WindowId::Main)); }

void ExpectStopReportsNoData(Context& cx, RecordingUiHost& ui) {
  const size_t boxes = ui.messageBoxes.size();
  Dispatch(cx, Event::MenuCommand(MenuId::Stop));
  ASSERT_EQ(ui.messageBoxes.size(), boxes + 1);
  EXPECT_EQ(ui.messageBoxes.back().first, "Error");
  EXPECT_EQ(ui.messageBoxes.back().second, kNoDataMessage);
  EXPECT_EQ(ui.status[1], "Stopped");
  const auto& shown = ui.statusHistory[1];
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[shown.size() - 2], "propeller does not respond");
  EXPECT_EQ(cx.st.RunState, kIdle);
  EXPECT_EQ(cx.st.CurrentPc, kUserCodeStart);
}

TEST(DeviceRemoved, TicksOnTheVirtualClockTakeNoTimeAndStopReportsNoData) {
  TestProgram p;
  OpenPort(p.cx);
  ASSERT_TRUE(p.st().PortOpen());
  Dispatch(p.cx, Event::MenuCommand(MenuId::Run));
  ASSERT_EQ(p.st().RunState, kRunning);
  // A report on its way when the device goes.
  p.line.Feed({0x06, 0x7F, 0x54, 0x00}, 30'000);
  p.line.gone = true;
  const int64_t start = p.clock.NowUs();
  for (int i = 0; i < kTicks; ++i) {
    Tick(p.cx);
    ASSERT_EQ(p.clock.NowUs(), start) << "tick " << i << " waited on a device that is gone";
  }
  EXPECT_EQ(p.st().RunState, kRunning) << "the break that never came is still awaited";
  ExpectStateInRange(p.st());
  ExpectStopReportsNoData(p.cx, p.ui);
}

// The real serial port on a pseudo-terminal whose chip side closes. A tick that
// waited for bytes would take at least the read time-out (140 ms for a report
// head), one that spun on the dead line would not come back at all.
TEST(DeviceRemoved, TicksOnARealPortReturnAtOnceAfterTheLineCloses) {
  PtyChip chip;
  ASSERT_FALSE(chip.device.empty());
  TestProgram p;
  PosixClock clock;
  RecordingUiHost ui{clock};
  Context cx{p.st(), ui, clock, p.ports, p.menu, p.parts};
  p.st().PortHandle = PosixSerialPort::Open(chip.device);
  ASSERT_TRUE(p.st().PortOpen());
  Dispatch(cx, Event::MenuCommand(MenuId::Run));
  ASSERT_EQ(p.st().RunState, kRunning);
  for (int i = 0; i < 10; ++i) Tick(cx);

  // Half a report, then the device is gone.
  chip.Send({0x06, 0x7F});
  chip.Remove();
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  for (int i = 0; i < kTicks; ++i) Tick(cx);
  const auto wall = std::chrono::steady_clock::now() - start;
  const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  // Well under one read time-out for all the ticks together.
  EXPECT_LT(wall, std::chrono::milliseconds(140));
  EXPECT_LT(cpuMs, 140.0);
  EXPECT_EQ(p.st().RunState, kRunning);
  ExpectStateInRange(p.st());
  ExpectStopReportsNoData(cx, ui);
}

}  // namespace
}  // namespace owlet::testing
