// Noise from the chip's side: a kernel that answers with garbage, too little
// or nothing, and random bytes on the line with break and pin tags mixed in,
// while the code runs and while the debugger is idle.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/kernel_link.h"
#include "core/posix/posix_clock.h"
#include "core/posix/posix_serial_port.h"
#include "core/program_flow.h"
#include "tests/support/pty_chip.h"
#include "tests/system/robustness/random_bytes.h"
#include "tests/system/robustness/state_checks.h"
#include "tests/support/test_program.h"

namespace owlet::testing {
namespace {

constexpr int kWatchRow = 5;
constexpr int kOtherWatchRow = 13;

const MenuId kCommands[] = {MenuId::Run, MenuId::Step, MenuId::StepOver, MenuId::Stop};

// Random bytes with, now and then, the head of a break or a pin report in
// front, so the noise takes every path of the poll.
std::vector<uint8_t> Noise(std::mt19937& rng) {
  std::vector<uint8_t> bytes = RandomBytes(rng, static_cast<size_t>(RandomInt(rng, 0, 12)));
  const int pick = RandomInt(rng, 0, 9);
  std::vector<uint8_t> head = RandomBytes(rng, 4);
  if (pick == 0) head[0] = 0x06, head[1] = 0x7F;  // break report, random flags and address
  if (pick == 1) head[0] = 0x06, head[1] = 0x00;  // pin report
  if (pick <= 1) bytes.insert(bytes.begin(), head.begin(), head.end());
  return bytes;
}

// The listing as execution control sees it: rows 0 to 15 over and over, some
// checked, one a watchpoint.
void MarkSomeRows(TestProgram& p) {
  for (int a = 0; a < kCogLongs; ++a) p.st().LineMap[a] = a % 16;
  p.st().AddrCount = 200;
  p.components.checkedRows = {{3, true}, {kWatchRow, true}, {9, true}, {kOtherWatchRow, true}};
  p.components.textColours = {{kWatchRow, kColourWatchpoint}, {kOtherWatchRow, kColourWatchpoint}};
}

// Whether the code now stands on the watchpoint row.
bool AtWatchpoint(TestProgram& p) {
  return p.components.FirstColumnTextColour(p.st().LineMap[static_cast<size_t>(p.st().CurrentPc)]) > 0;
}

class ScriptedNoise : public ::testing::Test {
protected:
  ScriptedNoise() {
    MarkSomeRows(p);
    // A kernel gone mad: each request is answered with random bytes, all
    // that were asked for, some, or none, early or too late.
    p.line.onWrite = [this](const std::vector<uint8_t>& bytes) {
      if (bytes.size() != 4 || bytes[0] != 0x05) return;
      size_t full = 0;
      switch (bytes[1] & 0x7F) {
        case 'd': full = 2048; break;
        case 'm': full = 512; break;
        case 'i': full = 4; break;
        default: return;
      }
      const size_t n = std::vector<size_t>{0, full / 2, full - 1, full}[static_cast<size_t>(RandomInt(rng, 0, 3))];
      p.line.Feed(RandomBytes(rng, n), int64_t{RandomInt(rng, 0, 300)} * 1000);
    };
    OpenPort(p.cx);
  }

  TestProgram p;
  std::mt19937 rng{20261222};
};

TEST_F(ScriptedNoise, WhileRunningTheStateStaysInRangeAndRunStateMovesOnlyAsAllowed) {
  ASSERT_TRUE(p.st().PortOpen());
  Dispatch(p.cx, Event::MenuCommand(MenuId::Run));
  for (int tick = 0; tick < 3000; ++tick) {
    if (tick % 10 == 9) {
      Dispatch(p.cx, Event::MenuCommand(kCommands[RandomInt(rng, 0, 3)]));
      ExpectStateInRange(p.st());
    }
    p.line.Feed(Noise(rng));
    const int before = p.st().RunState;
    Dispatch(p.cx, Event::Of(EventKind::TimerTick, WindowId::Main));
    ASSERT_TRUE(TickMayChangeRunState(before, p.st().RunState, AtWatchpoint(p), JumpedToKernel(p.ui.status[1])))
        << "tick " << tick << ": " << before << " -> " << p.st().RunState;
    ExpectStateInRange(p.st());
    if (HasFailure()) return;
  }
  // The noise did reach the break, watchpoint and pin paths.
  const auto& shown = p.ui.statusHistory[1];
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Break"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Watch.."), shown.end());
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                          [](const std::string& s) { return s.rfind("propeller does not respond", 0) == 0; }));
  EXPECT_TRUE(std::any_of(p.components.calls.begin(), p.components.calls.end(),
                          [](const std::string& c) { return c.rfind("DrawPins", 0) == 0; }));
}

TEST_F(ScriptedNoise, WhileIdleNothingIsReadOrSent) {
  Dispatch(p.cx, Event::MenuCommand(MenuId::Stop));
  const DebugState& st = p.st();
  const auto image = st.CogImage;
  const size_t sent = p.line.sent.size();
  const size_t calls = p.components.calls.size();
  int fed = p.line.Pending();
  for (int tick = 0; tick < 1000; ++tick) {
    const std::vector<uint8_t> noise = Noise(rng);
    fed += static_cast<int>(noise.size());
    p.line.Feed(noise);
    Dispatch(p.cx, Event::Of(EventKind::TimerTick, WindowId::Main));
    ASSERT_EQ(st.RunState, kIdle);
  }
  EXPECT_EQ(p.line.Pending(), fed) << "the poll reads nothing while idle";
  EXPECT_EQ(p.line.sent.size(), sent);
  EXPECT_EQ(p.components.calls.size(), calls);
  EXPECT_EQ(st.CogImage, image);
  EXPECT_EQ(st.CurrentPc, kUserCodeStart);
  ExpectStateInRange(st);
}

// The same on a real pseudo-terminal and the real clock: the chip side writes
// random bytes that the program reads through the POSIX serial port.
TEST(PtyNoise, RandomBytesOnARealLineNeitherCrashNorLeaveTheRange) {
  PtyChip chip;
  ASSERT_FALSE(chip.device.empty());
  TestProgram p;
  MarkSomeRows(p);
  PosixClock clock;
  RecordingUiHost ui{clock};
  Context cx{p.st(), ui, clock, p.ports, p.menu, p.components};
  p.st().PortHandle = PosixSerialPort::Open(chip.device);
  ASSERT_TRUE(p.st().PortOpen());
  std::mt19937 rng{7};

  const auto tick = [&](bool breaks) {
    std::vector<uint8_t> noise = Noise(rng);
    // A break costs a cog dump's real wait; a few of them are enough here.
    if (!breaks && noise.size() >= 2 && noise[0] == 0x06 && noise[1] == 0x7F) noise[1] = 0;
    chip.Send(noise);
    chip.Drain();
    // The line hands bytes on a moment after they are sent.
    clock.SleepMs(2);
    const int before = p.st().RunState;
    Dispatch(cx, Event::Of(EventKind::TimerTick, WindowId::Main));
    EXPECT_TRUE(TickMayChangeRunState(before, p.st().RunState, AtWatchpoint(p), JumpedToKernel(ui.status[1])))
        << before << " -> " << p.st().RunState;
    ExpectStateInRange(p.st());
  };

  Dispatch(cx, Event::MenuCommand(MenuId::Run));
  ASSERT_EQ(p.st().RunState, kRunning);
  for (int i = 0; i < 300 && !::testing::Test::HasFailure(); ++i) tick(i % 100 == 0);
  chip.Drain();
  Dispatch(cx, Event::MenuCommand(MenuId::Stop));
  const auto& shown = ui.statusHistory[1];
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[shown.size() - 2].rfind("propeller does not respond", 0), 0u) << "noise is no cog dump";
  for (int i = 0; i < 300 && !::testing::Test::HasFailure(); ++i) {
    tick(true);
    ASSERT_EQ(p.st().RunState, kIdle);
  }
  EXPECT_GT(BytesAvailable(cx), 0) << "while idle the noise stays unread";
  ExpectStateInRange(p.st());
}

}  // namespace
}  // namespace owlet::testing
