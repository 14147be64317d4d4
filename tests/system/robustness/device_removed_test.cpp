// The serial device goes away while the code runs (an adapter pulled out, the
// other end of the line closed): the timer keeps ticking without a hang or a
// busy wait, and Stop reports that no data came.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "core/kernel_link.h"
#include "core/posix/posix_clock.h"
#include "core/posix/posix_serial_port.h"
#include "core/program_flow.h"
#include "tests/support/pty_chip.h"
#include "tests/system/robustness/state_checks.h"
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
  EXPECT_EQ(shown[shown.size() - 2].rfind("propeller does not respond", 0), 0u) << shown[shown.size() - 2];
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
  Context cx{p.st(), ui, clock, p.ports, p.menu, p.components};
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
  // A tick costs a few system calls: all of them together take less than
  // 5 ms a tick, far less than any wait on the line.
  EXPECT_LT(wall, std::chrono::milliseconds(5 * kTicks));
  EXPECT_LT(cpuMs, 5.0 * kTicks);
  EXPECT_EQ(p.st().RunState, kRunning);
  ExpectStateInRange(p.st());
  ExpectStopReportsNoData(cx, ui);
}

// The line as the program sees it when the device goes while a reply is read:
// the bytes were counted as waiting, but only the first of them can still be
// read.
class VanishingPort : public SerialPort {
public:
  VanishingPort(ScriptedSerial& line, int readable) : line_(line), readable_(readable) {}
  int BytesAvailable() override { return line_.BytesAvailable(); }
  int Read(uint8_t* buffer, int n) override {
    const int got = line_.Read(buffer, std::min(n, readable_));
    readable_ -= got;
    if (readable_ == 0) line_.gone = true;
    return got;
  }
  int Write(const uint8_t* data, int n) override { return line_.Write(data, n); }

private:
  ScriptedSerial& line_;
  int readable_;
};

struct BrokenReply {
  const char* name;
  char request;
  int replyBytes;
  int readable;
  void (*read)(Context& cx);
  std::string message;
  std::string status;  // status field 1 after the failure
};

void PrintTo(const BrokenReply& reply, std::ostream* out) { *out << reply.name; }

const BrokenReply kBrokenReplies[] = {
    {"CogDump", 'd', 2048, 1000, [](Context& cx) { CogDump(cx); }, kNoDataMessage, "propeller does not respond"},
    {"CogDumpAllButOneLong", 'd', 2048, 2040, [](Context& cx) { CogDump(cx); }, kNoDataMessage,
     "propeller does not respond"},
    {"HubDump", 'm', 512, 300, [](Context& cx) { HubDump(cx, 0x100); }, "no data 300", ""},
};

class DeviceGoesDuringAReply : public ::testing::TestWithParam<BrokenReply> {};

TEST_P(DeviceGoesDuringAReply, ReportsNoDataAndKeepsWhatItHeld) {
  const BrokenReply& reply = GetParam();
  TestProgram p;
  for (int a = 0; a < kCogLongs; ++a) p.st().CogImage[a] = 0xA5000000u + static_cast<uint32_t>(a);
  p.st().HubPage.fill(0x5A);
  const auto image = p.st().CogImage;
  const auto page = p.st().HubPage;
  p.line.onWrite = [&](const std::vector<uint8_t>& bytes) {
    if (bytes.size() == 4 && (bytes[1] & 0x7F) == reply.request) {
      p.line.Feed(std::vector<uint8_t>(static_cast<size_t>(reply.replyBytes), 0x11), 1000);
    }
  };
  p.st().PortHandle = std::make_unique<VanishingPort>(p.line, reply.readable);

  reply.read(p.cx);

  ASSERT_EQ(p.ui.messageBoxes.size(), 1u);
  EXPECT_EQ(p.ui.messageBoxes[0].first, "Error");
  EXPECT_EQ(p.ui.messageBoxes[0].second, reply.message);
  EXPECT_EQ(p.ui.status[1].substr(0, reply.status.size()), reply.status);
  EXPECT_EQ(p.st().CogImage, image);
  EXPECT_EQ(p.st().HubPage, page);
}

INSTANTIATE_TEST_SUITE_P(Replies, DeviceGoesDuringAReply, ::testing::ValuesIn(kBrokenReplies),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace owlet::testing
