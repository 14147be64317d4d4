// The debugger's own kernel link talking to the virtual Propeller through the
// in-process port, every pause on the virtual clock.
#include <gtest/gtest.h>

#include "core/context.h"
#include "core/kernel_link.h"
#include "core/virtual_clock.h"
#include "sim/standin/kernel_stand_in.h"
#include "sim/link/sim_serial_port.h"
#include "tests/support/encode.h"
#include "tests/support/recording_components.h"
#include "tests/support/recording_ui_host.h"

namespace owlet::sim {
namespace {

using namespace test;

// Members are built in declaration order, so the clock, engine and state must stay above the
// opener and context that are constructed from them.
struct DebuggerOnSim {
  VirtualClock clock;
  KernelStandIn engine;
  SimSerialPortOpener opener{engine, clock, 6};
  std::unique_ptr<DebugState> state = std::make_unique<DebugState>();
  owlet::testing::RecordingUiHost ui{clock};
  MenuModel menu;
  owlet::testing::RecordingComponents components;
  Context cx{*state, ui, clock, opener, menu, components};

  // The kernel's longs go in front as zeros, which puts userCode[0] at cog address 12; each long
  // is stored low byte first.
  explicit DebuggerOnSim(const std::vector<uint32_t>& userCode) {
    std::vector<uint8_t> image(4 * kKernelLongs, 0);
    for (uint32_t v : userCode)
      for (int b = 0; b < 4; ++b) image.push_back(static_cast<uint8_t>(v >> (8 * b)));
    engine.Load(image, 0, 0);
  }
};

TEST(KernelLinkOnSim, DumpsInfoAndHubPageArriveWithinTheDebuggersPauses) {
  const uint32_t first = Encode(kMov, kWr | kImm, 20, 7);
  DebuggerOnSim d({first, Jmp(13)});
  OpenPort(d.cx);
  ASSERT_NE(d.state->PortHandle, nullptr);
  CogDump(d.cx);
  EXPECT_EQ(d.state->CogImage[0], KernelSignature(0));
  EXPECT_EQ(d.state->CogImage[12], first);
  EXPECT_EQ(d.state->CogImage[kIna], 0xF0000000u);
  InfoRequest(d.cx);
  EXPECT_EQ(d.state->InfoWord, kImageHubAddress);
  // The image starts at hub address 0x18 and twelve longs take 48 bytes, so the page opens with
  // the low byte of the long at cog address 12.
  HubDump(d.cx, 0x18 + 48);
  EXPECT_EQ(d.state->HubPage[0], first & 0xFF);
  EXPECT_TRUE(d.ui.messageBoxes.empty());
}

TEST(KernelLinkOnSim, WrittenLongsAndARunToABreakpointShowInTheNextDump) {
  DebuggerOnSim d({Encode(kAdd, kWr | kImm, 20, 1), 0, Jmp(14)});
  OpenPort(d.cx);
  // The value comes before the register: 41 goes into register 20, and the ADD at 12 makes it 42.
  WriteCogLong(d.cx, 41, 20);
  SendCommand(d.cx, 'b', 13);
  SendCommand(d.cx, 'r', 12);
  d.clock.SleepMs(5);
  uint8_t report[4] = {};
  ASSERT_EQ(ReadBytes(d.cx, report, 4), 4);
  EXPECT_EQ(report[0], 0x06);
  EXPECT_EQ(report[1], 0x7F);
  // Z and C fill the two lowest bits, so the return address 14, one past the breakpoint at 13,
  // travels as 56.
  EXPECT_EQ((report[2] | (report[3] << 8)) >> 2, 14);
  CogDump(d.cx);
  EXPECT_EQ(d.state->CogImage[20], 42u);
  EXPECT_EQ(d.state->CogImage[13], kBreakInstruction);
}

}  // namespace
}  // namespace owlet::sim
