// The debug-kernel protocol of the virtual Propeller, spoken through the
// in-process serial port on a virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "p8x32a/byte_order.h"
#include "core/virtual_clock.h"
#include "sim/standin/kernel_stand_in.h"
#include "sim/link/sim_serial_port.h"
#include "tests/support/encode.h"

namespace owlet::sim {
namespace {

using namespace test;

constexpr uint32_t kR = 20;  // scratch registers of the test programs
constexpr uint32_t kR2 = 21;

class KernelProtocol : public testing::Test {
protected:
  // Loads the code that follows the kernel's twelve longs (from cog address
  // 12), behind `orgOffset` bytes of data before the first org.
  void LoadCode(const std::vector<uint32_t>& code, uint32_t orgOffset = 0) {
    std::vector<uint8_t> image(orgOffset, 0xEE);
    std::vector<uint32_t> longs(kKernelLongs, 0);
    longs.insert(longs.end(), code.begin(), code.end());
    for (uint32_t v : longs)
      for (int b = 0; b < 4; ++b) image.push_back(static_cast<uint8_t>(v >> (8 * b)));
    engine.Load(image, orgOffset, 0);
  }

  void Send(char letter, uint32_t value) {
    uint8_t packet[4] = {0x05, static_cast<uint8_t>(letter | 0x80), static_cast<uint8_t>(value),
                         static_cast<uint8_t>(value >> 8)};
    port.Write(packet, 4);
  }
  void SendRaw(uint8_t byte) { port.Write(&byte, 1); }
  void WriteLong(uint32_t address, uint32_t v) {
    Send('l', v & 0xFFFF);
    Send('h', v >> 16);
    Send('w', address);
  }

  // What has arrived after sleeping ms on the clock.
  std::vector<uint8_t> After(int ms) {
    clock.SleepMs(ms);
    std::vector<uint8_t> bytes(static_cast<size_t>(port.BytesAvailable()));
    if (!bytes.empty()) port.Read(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
  }

  std::vector<uint32_t> Dump() {
    Send('d', 0);
    std::vector<uint8_t> bytes = After(250);
    EXPECT_EQ(bytes.size(), 2048u);
    std::vector<uint32_t> longs(512);
    for (size_t i = 0; i < longs.size() && 4 * i + 3 < bytes.size(); ++i)
      longs[i] = p8x32a::LittleEndianLong(&bytes[4 * i]);
    return longs;
  }

  static std::vector<uint8_t> BreakReport(bool z, bool c, uint32_t returnAddress) {
    uint32_t word = (z ? 1u : 0u) | (c ? 2u : 0u) | (returnAddress << 2);
    return {0x06, 0x7F, static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)};
  }

  static bool AllPinReports(const std::vector<uint8_t>& bytes, uint32_t ina) {
    if (bytes.empty() || bytes.size() % 8 != 0) return false;
    for (size_t i = 0; i < bytes.size(); i += 8) {
      if (bytes[i] != 0x06 || bytes[i + 1] != 0x00 || p8x32a::LittleEndianLong(&bytes[i + 4]) != ina) return false;
    }
    return true;
  }

  VirtualClock clock;
  KernelStandIn engine;
  SimSerialPort port{engine, clock};
};

const std::vector<uint32_t> kCountLoop = {
    Encode(kAdd, kWr | kImm, kR, 1),  // 12
    Jmp(12),                          // 13
};

TEST_F(KernelProtocol, CogDumpShowsTheKernelSignatureTheCodeAndThePins) {
  LoadCode(kCountLoop);
  std::vector<uint32_t> cog = Dump();
  for (uint32_t i = 0; i < kKernelLongs; ++i) {
    if (i != p8x32a::kernel::kBoxRegister) {
      EXPECT_EQ(cog[i], KernelSignature(i));
    }
    EXPECT_NE(cog[i], 0u);
  }
  // The mailbox's address, where a real kernel's would be: after the image.
  EXPECT_EQ(cog[p8x32a::kernel::kBoxRegister], engine.MailboxAddress());
  EXPECT_EQ(engine.MailboxAddress(), 0x18 + 4 * (kKernelLongs + kCountLoop.size()));
  EXPECT_EQ(cog[12], kCountLoop[0]);
  EXPECT_EQ(cog[13], kCountLoop[1]);
  EXPECT_EQ(cog[kIna], 0xF0000000u);
}

TEST_F(KernelProtocol, CogDumpArrivesAtTheLineRate) {
  LoadCode(kCountLoop);
  Send('d', 0);
  clock.SleepMs(100);
  EXPECT_EQ(port.BytesAvailable(), 1047);  // 100 ms / 95.5 us
  clock.SleepMs(95);
  EXPECT_LT(port.BytesAvailable(), 2048);
  clock.SleepMs(1);
  EXPECT_EQ(port.BytesAvailable(), 2048);
}

TEST_F(KernelProtocol, InfoReplyIsTheHubAddressOfTheCode) {
  LoadCode(kCountLoop, 8);
  Send('i', 0);
  EXPECT_EQ(After(50), (std::vector<uint8_t>{0x20, 0, 0, 0}));
}

TEST_F(KernelProtocol, HubPageHoldsTheImageAndTheClockLong) {
  LoadCode(kCountLoop, 4);
  Send('m', 0);
  std::vector<uint8_t> page = After(150);
  ASSERT_EQ(page.size(), 512u);
  EXPECT_EQ(p8x32a::LittleEndianLong(page.data()), 80'000'000u);
  EXPECT_EQ(page[0x18], 0xEE);                   // the data before the org
  EXPECT_EQ(page[0x1C + 48], kCountLoop[0] & 0xFF);  // cog address 12
}

TEST_F(KernelProtocol, WrittenLongsAndBreakpointsShowInTheNextDump) {
  LoadCode(kCountLoop);
  WriteLong(30, 0xDEADBEEF);
  Send('b', 13);
  std::vector<uint32_t> cog = Dump();
  EXPECT_EQ(cog[30], 0xDEADBEEFu);
  EXPECT_EQ(cog[13], kBreakInstruction);
  EXPECT_EQ(cog[12], kCountLoop[0]);
}

TEST_F(KernelProtocol, RunStopsAtABreakpointWithItsReturnAddressAndTheFlags) {
  LoadCode({
      Encode(kMov, kWz | kWr | kImm, kR, 0),  // 12: Z = 1
      Encode(kSub, kWc | kWr | kImm, kR, 1),  // 13: C = 1
      0,                                      // 14
      Jmp(15),                                // 15
  });
  Send('b', 14);
  Send('r', 12);
  EXPECT_EQ(After(5), BreakReport(true, true, 15));
  std::vector<uint32_t> cog = Dump();
  EXPECT_EQ(p8x32a::SourceOf(cog[p8x32a::kernel::kReturnRegister]), 15u);
  EXPECT_EQ(cog[kR], 0xFFFFFFFFu);
}

// A RET whose CALL never came is a JMP #0: no breakpoint left its return
// address, so the report says the code jumped to the kernel, as the real
// kernel's does. A breakpoint after such a run reports as ever.
TEST_F(KernelProtocol, AJumpToTheKernelIsToldFromABreakpoint) {
  LoadCode({
      Encode(kMov, kWc | kWr | kImm, kR, 0),  // 12
      Jmp(0),                                 // 13: ret, never set up
      0,                                      // 14
      Jmp(14),                                // 15
  });
  Send('r', 12);
  std::vector<uint8_t> jumped = BreakReport(false, false, p8x32a::kernel::kJumpedReturnAddress);
  jumped[3] |= p8x32a::kernel::kJumpedToEntryBit >> 8;
  EXPECT_EQ(After(5), jumped);
  Send('b', 14);
  Send('r', 15);
  EXPECT_EQ(After(5), BreakReport(false, false, 15));
  Send('e', 13);  // a stepped jump comes home as a step
  EXPECT_EQ(After(5), BreakReport(false, false, 8));
}

// The program's text: what the writers put into the ring beside the mailbox
// goes out in text reports while the code runs and before a break report,
// never while the kernel waits at home or on a stop.
TEST_F(KernelProtocol, TheProgramsTextComesWhileTheCodeRunsAndBeforeABreak) {
  LoadCode(kCountLoop);
  Hub& hub = engine.HubRef();
  const uint32_t box = engine.MailboxAddress();
  const auto write = [&](const std::string& text) {
    uint32_t in = hub.ReadLong(box + p8x32a::kernel::kTextInOffset);
    for (char c : text) {
      hub.WriteByte(box + p8x32a::kernel::kTextRingOffset + in, static_cast<uint8_t>(c));
      in = (in + 1) % p8x32a::kernel::kTextRingBytes;
    }
    hub.WriteLong(box + p8x32a::kernel::kTextInOffset, in);
  };
  write("at home");
  EXPECT_TRUE(After(20).empty());
  Send('r', 12);
  EXPECT_EQ(After(5), (std::vector<uint8_t>{0x06, 0x54, 'a', 't', 0x06, 0x54, ' ', 'h', 0x06, 0x54, 'o', 'm',
                                            0x06, 0x54, 'e', 0}));
  EXPECT_EQ(hub.ReadLong(box + p8x32a::kernel::kTextOutOffset), 7u) << "room again for the writers";
  write("ok");
  SendRaw(0x00);  // a stop sends nothing: the text waits for the next run
  Send('p', 0);
  After(5);
  Send('b', 13);
  Send('r', 12);
  std::vector<uint8_t> expected = {0x06, 0x54, 'o', 'k'};
  for (uint8_t b : BreakReport(false, false, 14)) expected.push_back(b);
  EXPECT_EQ(After(5), expected);
}

TEST_F(KernelProtocol, StepAndExecuteReportReturnAddressEight) {
  LoadCode(kCountLoop);
  WriteLong(kR, 0);
  Send('s', 12);
  EXPECT_EQ(After(5), BreakReport(false, false, 8));
  uint32_t instead = Encode(kMov, kWz | kWc | kWr | kImm, kR2, 99);
  Send('l', instead & 0xFFFF);
  Send('h', instead >> 16);
  Send('e', 13);
  EXPECT_EQ(After(5), BreakReport(false, false, 8));
  std::vector<uint32_t> cog = Dump();
  EXPECT_EQ(cog[kR], 1u);
  EXPECT_EQ(cog[kR2], 99u);
  EXPECT_EQ(cog[13], kCountLoop[1]);  // executed in place, not written
}

TEST_F(KernelProtocol, SteppedWaitReportsWhenTheWaitIsOver) {
  LoadCode({
      Encode(kMov, kWr, kR, kCnt),      // 12
      Encode(kAdd, kWr, kR, kR2),       // 13
      Encode(kWaitcnt, kWr | kImm, kR, 0),  // 14
  });
  WriteLong(kR2, 800'000);  // 10 ms at 80 MHz
  Send('s', 12);
  Send('s', 13);
  Send('s', 14);
  EXPECT_EQ(After(2).size(), 8u);  // the first two steps
  EXPECT_TRUE(After(5).empty());
  EXPECT_EQ(After(5), BreakReport(false, false, 8));
}

TEST_F(KernelProtocol, StopAndRestartLoadsTheCleanCodeAgain) {
  LoadCode(kCountLoop);
  WriteLong(40, 0x12345678);
  Send('r', 12);
  After(20);
  SendRaw(0x00);
  Send('p', 0);
  After(1);
  std::vector<uint32_t> cog = Dump();
  EXPECT_EQ(cog[kR], 0u);
  EXPECT_EQ(cog[40], 0u);
  Send('s', 12);
  EXPECT_EQ(After(5), BreakReport(false, false, 8));
}

TEST_F(KernelProtocol, RawOneStopsTheCodeAndKeepsTheCog) {
  LoadCode(kCountLoop);
  Send('r', 12);
  After(10);
  SendRaw(0x01);
  std::vector<uint32_t> cog = Dump();
  // 10 ms at 80 MHz with 8 clocks a round.
  EXPECT_NEAR(static_cast<double>(cog[kR]), 100'000.0, 2.0);
}

TEST_F(KernelProtocol, AStoppedWaitIsForgottenWhenTheKernelStartsCodeAgain) {
  LoadCode({
      Encode(kWaitpeq, 0, kR, kR),  // 12: waits for pin 0 high, which never comes
      Encode(kMov, kWr | kImm, kR2, 5),  // 13
  });
  WriteLong(kR, 1);
  Send('r', 12);
  After(10);
  SendRaw(0x01);
  Send('s', 13);
  EXPECT_EQ(After(5), BreakReport(false, false, 8));
  EXPECT_EQ(Dump()[kR2], 5u);
}

TEST_F(KernelProtocol, PinReportsComeEvery100MsOnlyWhileCodeRuns) {
  LoadCode({
      Encode(kMov, kWr | kImm, kDira, 3),  // 12
      Encode(kMov, kWr | kImm, kOuta, 1),  // 13
      Jmp(14),                             // 14
  });
  EXPECT_TRUE(After(350).empty());
  Send('r', 12);
  std::vector<uint8_t> running = After(350);
  EXPECT_EQ(running.size(), 24u);
  EXPECT_TRUE(AllPinReports(running, 0xF0000001));
  SendRaw(0x00);
  Send('p', 0);
  EXPECT_TRUE(After(350).empty());
}

TEST_F(KernelProtocol, PacketsOtherThanStopAreDroppedWhileCodeRuns) {
  LoadCode(kCountLoop);
  Send('r', 12);
  Send('d', 0);
  Send('i', 0);
  Send('b', 12);
  std::vector<uint8_t> bytes = After(250);
  EXPECT_EQ(bytes.size(), 16u);
  EXPECT_TRUE(AllPinReports(bytes, 0xF0000000));
  SendRaw(0x01);
  std::vector<uint32_t> cog = Dump();
  EXPECT_EQ(cog[12], kCountLoop[0]);
}

// A bad second byte starts the packet afresh; the bytes of one packet may
// come in pieces close together (the PC's writes), but a packet cut short
// is dropped after a quiet, as the real kernel drops it, so its bytes never
// make a packet with the next one's.
TEST_F(KernelProtocol, APacketsBytesComeTogetherOrTheCutOneIsDropped) {
  LoadCode(kCountLoop);
  const uint8_t first[] = {0x05, 0x33, 0x05, 0xE9};
  const uint8_t rest[] = {0x00, 0x00};
  port.Write(first, 4);
  port.Write(rest, 2);
  EXPECT_EQ(After(5), (std::vector<uint8_t>{0x18, 0, 0, 0}));

  // A cut r packet, then an info request 5 ms later: the info request alone
  // is carried out, and the code does not run.
  const uint8_t cut[] = {0x05, 0xF2};
  port.Write(cut, 2);
  clock.SleepMs(5);
  Send('i', 0);
  EXPECT_EQ(After(5), (std::vector<uint8_t>{0x18, 0, 0, 0}));
  EXPECT_FALSE(engine.Running());
}

TEST_F(KernelProtocol, ReadOfMissingBytesGivesUpAfterTheInterByteTimeout) {
  LoadCode(kCountLoop);
  uint8_t buffer[4];
  int64_t start = clock.NowUs();
  EXPECT_EQ(port.Read(buffer, 4), 0);
  EXPECT_GE(clock.NowUs() - start, 100'000);
  EXPECT_LE(clock.NowUs() - start, 140'000);
}

TEST_F(KernelProtocol, ReadWaitsForAnAnswerOnTheWay) {
  LoadCode(kCountLoop);
  Send('i', 0);
  uint8_t buffer[4];
  EXPECT_EQ(port.Read(buffer, 4), 4);
  EXPECT_EQ(buffer[0], 0x18);
}

TEST(KernelOptions, InstantAnswersNeedNoTimeOnTheLine) {
  VirtualClock clock;
  StandInOptions options;
  options.instant = true;
  KernelStandIn engine(options);
  SimSerialPort port(engine, clock);
  const uint8_t dump[] = {0x05, 'd' | 0x80, 0, 0};
  port.Write(dump, 4);
  EXPECT_EQ(port.BytesAvailable(), 2048);
}

// 2,000,000 rounds of an 8-clock loop take 200 ms at 80 MHz; unpaced they are
// over after a few bursts.
TEST(KernelOptions, FastRunsTheCogWithoutPacing) {
  VirtualClock clock;
  StandInOptions options;
  options.fast = true;
  KernelStandIn engine(options);
  SimSerialPort port(engine, clock);
  std::vector<uint32_t> longs(kKernelLongs, 0);
  longs.push_back(Encode(kDjnz, kWr | kImm, kR, 12));  // 12
  longs.push_back(kBreakInstruction);                   // 13
  std::vector<uint8_t> image;
  for (uint32_t v : longs)
    for (int b = 0; b < 4; ++b) image.push_back(static_cast<uint8_t>(v >> (8 * b)));
  engine.Load(image, 0, 0);
  engine.CogRef().Ram()[kR] = 2'000'000;
  const uint8_t run[] = {0x05, 'r' | 0x80, 12, 0};
  port.Write(run, 4);
  int waitedMs = 0;
  while (port.BytesAvailable() < 4 && waitedMs < 300) {
    clock.SleepMs(1);
    ++waitedMs;
  }
  EXPECT_LT(waitedMs, 20);
  uint8_t report[4] = {};
  port.Read(report, 4);
  EXPECT_EQ(report[1], 0x7F);
}

TEST(SimSerialPortOpener, OpensOnlyItsComNumber) {
  VirtualClock clock;
  KernelStandIn engine;
  SimSerialPortOpener opener(engine, clock, 6);
  EXPECT_NE(opener.Open(6), nullptr);
  EXPECT_EQ(opener.Open(7), nullptr);
}

}  // namespace
}  // namespace owlet::sim
