// Every command letter of the debug kernel on the whole virtual chip: what
// it answers, within which of the debugger's pauses, and what it does to
// the debugged cog.
#include <gtest/gtest.h>

#include "tests/kernel/kernel_board.h"
#include "p8x32a/registers.h"

namespace owlet::sim::test {
namespace {

constexpr uint32_t kPar = 0x7000;
// The stub's longs as the kernel's source assembles them, with the slot
// (cog address 3) holding the dump's own "mov 9, 3".
constexpr uint32_t kStub[] = {0x08BC0608, 0xEC7C0604, 0x083C1608, 0xA0BC1203,
                              0xA0FC07FF, 0x80BC07F1, 0xF8FC0600, 0x5C7C0000};

struct Answer {
  char letter;
  uint32_t value;
  size_t bytes;
  double pauseMs;  // the debugger's wait before it takes the answer
};

TEST(KernelCommands, AnswerWithTheirLengthWithinTheDebuggersPauses) {
  const Answer answers[] = {{'d', 0, 2048, 250}, {'m', 0x0040, 512, 150}, {'i', 0, 4, 50}};
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.letter);
    KernelBoard k("classes.spin", kPar);
    k.Command(a.letter, a.value);
    const Reply reply = k.Collect(a.pauseMs);
    EXPECT_EQ(reply.bytes.size(), a.bytes);
    EXPECT_LT(reply.lastMs, a.pauseMs * 0.85) << "too close to the pause for a loaded line";
    EXPECT_TRUE(k.Collect(50).bytes.empty()) << "nothing more comes";
  }
}

TEST(KernelCommands, CogDumpIsTheCogAsItsCodeSeesIt) {
  KernelBoard k("classes.spin", kPar);
  const std::vector<uint32_t> cog = k.Dump();
  ASSERT_EQ(cog.size(), 512u);
  for (uint32_t a = 0; a < 8; ++a) EXPECT_EQ(cog[a], kStub[a]) << "kernel long " << a;
  // The two hub pointers the monitor set: the mailbox and the data long,
  // which follow the code's address and PAR in its parameters.
  EXPECT_EQ(cog[10], cog[8] + 4);
  EXPECT_EQ(cog[11], 0u);
  const Cog& debugged = k.Debugged();
  for (uint32_t a = 12; a < p8x32a::kFirstRegister; ++a) EXPECT_EQ(cog[a], debugged.Ram()[a]) << "long " << a;
  EXPECT_EQ(cog[12], 0x80FC3601u);  // add a, #1
  EXPECT_EQ(cog[p8x32a::kPar], kPar);      // PAR, live
  EXPECT_GT(cog[0x1F1], 0u);        // CNT, live
  const uint32_t notTx = ~(1u << 30);  // P30 moves while the dump goes out
  EXPECT_EQ(cog[0x1F2] & notTx, k.ChipRef().Pins() & notTx);  // INA
  EXPECT_EQ(cog[0x1F6], 0u);        // DIRA: nothing driven yet
}

TEST(KernelCommands, HubPageIsHubMemoryFromTheAddressOn) {
  KernelBoard k("classes.spin", kPar);
  for (uint32_t at : {0x0000u, 0x0018u, 0x7F00u, 0xFF00u}) {
    SCOPED_TRACE(at);
    k.Command('m', at);
    const Reply page = k.Await(512, 150);
    ASSERT_EQ(page.bytes.size(), 512u);
    for (uint32_t i = 0; i < 512; ++i)
      ASSERT_EQ(page.bytes[i], k.ChipRef().HubRef().ReadByte((at + i) & 0xFFFF)) << "byte " << i;
  }
  k.Command('m', 0x0018);
  EXPECT_EQ(LongAt(k.Await(512, 150).bytes, 4 * 12), 0x80FC3601u) << "the code at $18";
}

TEST(KernelCommands, InfoIsTheHubAddressOfTheCode) {
  KernelBoard k("classes.spin", kPar);
  k.Command('i', 0);
  const Reply info = k.Await(4, 50);
  ASSERT_EQ(info.bytes.size(), 4u);
  EXPECT_EQ(LongAt(info.bytes, 0), 0x18u);
  EXPECT_EQ(k.CodeAddress(), 0x18u);
}

TEST(KernelCommands, WriteAndPlantChangeOnlyTheirLong) {
  KernelBoard k("classes.spin", kPar);
  const std::vector<uint32_t> before = k.Dump();
  k.WriteLong(27, 0x1234ABCD);
  k.Command('b', 16);
  k.Command('l', 0xBEEF);  // only the low half: the high one stays
  k.Command('w', 0x1FA);   // FRQA
  const std::vector<uint32_t> after = k.Dump();
  ASSERT_EQ(after.size(), 512u);
  for (uint32_t a = 12; a < p8x32a::kFirstRegister; ++a) {
    const uint32_t expected = a == 27 ? 0x1234ABCD : a == 16 ? kBreakInstruction : before[a];
    EXPECT_EQ(after[a], expected) << "long " << a;
  }
  EXPECT_EQ(after[0x1FA], 0x1234BEEFu);
}

// The kernel's own twelve longs are not the debugger's to change: a write
// or a breakpoint there is dropped, and the stub goes on working.
TEST(KernelCommands, KernelLongsRefuseWritesAndBreakpoints) {
  KernelBoard k("classes.spin", kPar);
  for (uint32_t a = 0; a < 12; ++a) {
    k.WriteLong(a, 0xFFFFFFFF);
    k.Command('b', a);
  }
  const std::vector<uint32_t> cog = k.Dump();
  ASSERT_EQ(cog.size(), 512u);
  for (uint32_t a = 0; a < 8; ++a) EXPECT_EQ(cog[a], kStub[a]) << "kernel long " << a;
  EXPECT_EQ(cog[11], 0u);
}

// r, s and e at a kernel address run nothing: the report comes at once, as
// from a breakpoint there.
TEST(KernelCommands, RunOrStepInTheKernelReportsWhereItStands) {
  KernelBoard k("classes.spin", kPar);
  for (char letter : {'r', 's', 'e'}) {
    SCOPED_TRACE(letter);
    const int word = k.Break(letter, 5);
    ASSERT_GE(word, 0);
    EXPECT_EQ(Decode(word).address, 6u);
  }
  EXPECT_EQ(k.Dump()[27], 5u) << "the code did not run";
}

// p and the raw stop bytes: the debugged cog starts again from its hub image
// (breakpoints and writes gone) and waits in the stub; raw $00 and $01 do so
// only while the code runs.
TEST(KernelCommands, RestartLoadsTheCogAgainFromItsHubImage) {
  struct Restart {
    std::vector<uint8_t> bytes;
    bool whileRunning;
    bool restarts;
  };
  const Restart cases[] = {
      {{0x05, 'p' | 0x80, 0, 0}, false, true},
      {{0x05, 'p' | 0x80, 0, 0}, true, true},
      {{0x00}, true, true},
      {{0x01}, true, true},
      {{0x00}, false, false},
      {{0x01}, false, false},
  };
  for (const Restart& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes) + (c.whileRunning ? " running" : " at home"));
    KernelBoard k("classes.spin", kPar);
    k.WriteLong(27, 99);
    k.Command('b', 13);
    if (c.whileRunning) k.Command('r', 19);  // the blinking loop
    k.Collect(20);
    k.Send(c.bytes);
    k.Collect(20);
    const std::vector<uint32_t> cog = k.Dump();
    ASSERT_EQ(cog.size(), 512u);
    EXPECT_EQ(cog[27], c.restarts ? 5u : 99u);
    EXPECT_EQ(cog[13], c.restarts ? 0x083C37F0u : kBreakInstruction);
    EXPECT_EQ(cog[0x1F6], 0u) << "DIRA, which the running loop had set";
    const int word = k.Break('s', 12);  // and it answers at once
    ASSERT_GE(word, 0);
    EXPECT_EQ(Decode(word).address, 8u);
  }
}

}  // namespace
}  // namespace owlet::sim::test
