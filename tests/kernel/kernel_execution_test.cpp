// The debug kernel running and stepping the user's code on the whole
// virtual chip: the flags across breaks and steps, one step of each kind of
// instruction in the user's context, pin reports while the code runs, and a
// stop that ends a step stuck in a wait.
#include <gtest/gtest.h>

#include <set>

#include "tests/kernel/kernel_board.h"
#include "p8x32a/registers.h"

namespace owlet::sim::test {
namespace {

constexpr uint32_t kPar = 0x7000;
constexpr uint32_t kStepReturn = 8;

// flags.spin: start (12) sets Z and C from val (18), brk (13) is where the
// breakpoint goes, 14 and 15 read the flags into flags (19), 16 writes them
// to the hub long at out ($7000), done (17) loops.
TEST(KernelExecution, FlagsSurviveBreakStepAndRun) {
  struct Flags {
    uint32_t val;
    bool z;
    bool c;
  };
  for (const Flags& f : {Flags{0, true, false}, Flags{1, true, true}, Flags{2, false, false}, Flags{3, false, true}}) {
    SCOPED_TRACE(f.val);
    KernelBoard k("flags.spin");
    const auto expectFlags = [&](int word, uint32_t address) {
      ASSERT_GE(word, 0) << "no break report";
      EXPECT_EQ(Decode(word).z, f.z);
      EXPECT_EQ(Decode(word).c, f.c);
      EXPECT_EQ(Decode(word).address, address);
      EXPECT_EQ(k.Debugged().Z(), f.z) << "the cog's own Z";
      EXPECT_EQ(k.Debugged().C(), f.c) << "the cog's own C";
    };
    k.WriteLong(18, f.val);
    k.Command('b', 13);
    expectFlags(k.Break('r', 12), 14);
    // The breakpoint's place runs a nop, then the reads one step each.
    k.Command('l', 0);
    k.Command('h', 0);
    expectFlags(k.Break('e', 13), kStepReturn);
    for (uint32_t at : {14u, 15u, 16u}) expectFlags(k.Break('s', at), kStepReturn);
    const uint32_t seen = (f.z ? 1u : 0u) | (f.c ? 2u : 0u);
    EXPECT_EQ(k.ChipRef().HubRef().ReadLong(0x7000), seen) << "the steps read the flags";

    // Run on from the breakpoint, put back as the debugger does: the code
    // reads them itself.
    k.ChipRef().HubRef().WriteLong(0x7000, 0xFF);
    k.WriteLong(13, 0);
    k.WriteLong(19, 0);
    k.Command('b', 17);
    expectFlags(k.Break('r', 13), 18);
    EXPECT_EQ(k.ChipRef().HubRef().ReadLong(0x7000), seen) << "the run read the flags";
  }
}

// classes.spin: 12 add a, #1; 13 wrlong a, par; 14 rdlong b, par; 15 jmp
// #target; 16 mov c, #1 (skipped); 17 target waitcnt time, #0; 18 call
// #bump; 19.. the blinking loop; 25 bump add c, #2; 26 bump_ret; 27 a = 5;
// 28 b; 29 c; 30 time.
TEST(KernelExecution, StepsEachKindOfInstructionInTheUsersContext) {
  struct Step {
    const char* kind;
    std::vector<uint32_t> plant;  // the debugger's temporary breakpoints
    char letter;
    uint32_t at;
    uint32_t returnAddress;
    std::vector<std::pair<uint32_t, uint32_t>> changed;  // cog long, new value
    uint32_t hubLong;                                     // at PAR afterwards
  };
  const Step steps[] = {
      {"plain", {}, 's', 12, kStepReturn, {{27, 6}}, 0x1111},
      {"hub write", {}, 's', 13, kStepReturn, {}, 5},
      {"hub read", {}, 's', 14, kStepReturn, {{28, 0x1111}}, 0x1111},
      {"branch", {16, 17}, 'r', 15, 18, {{16, kBreakInstruction}, {17, kBreakInstruction}}, 0x1111},
      {"wait as a nop", {}, 'e', 17, kStepReturn, {}, 0x1111},
      {"call stepped over", {19}, 'r', 18, 20, {{19, kBreakInstruction}, {26, 0x5C7C0013}, {29, 2}}, 0x1111},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.kind);
    KernelBoard k("classes.spin", kPar);
    k.ChipRef().HubRef().WriteLong(kPar, 0x1111);
    const std::vector<uint32_t> before = k.Dump();
    ASSERT_EQ(before.size(), 512u);
    for (uint32_t a : s.plant) k.Command('b', a);
    k.Command('l', 0);
    k.Command('h', 0);
    const int word = k.Break(s.letter, s.at);
    ASSERT_GE(word, 0) << "no break report";
    EXPECT_EQ(Decode(word).address, s.returnAddress);
    const std::vector<uint32_t> after = k.Dump();
    ASSERT_EQ(after.size(), 512u);
    // Every long of the code but the ones the instruction writes is as it
    // was; the kernel's own scratch and the clock may move.
    for (uint32_t a = 12; a < p8x32a::kFirstRegister; ++a) {
      uint32_t expected = before[a];
      for (const auto& [at, value] : s.changed)
        if (at == a) expected = value;
      EXPECT_EQ(after[a], expected) << "long " << a;
    }
    for (uint32_t r : {0x1F4u, 0x1F6u, 0x1F8u, 0x1FAu}) EXPECT_EQ(after[r], before[r]) << "register " << r;
    EXPECT_EQ(k.ChipRef().HubRef().ReadLong(kPar), s.hubLong);
  }
}

// A RET whose CALL never came is a JMP #0: the code lands in the kernel
// without a breakpoint, and the report says so (bit 11) with cog address 0,
// return address 1, for a debugger that does not know the bit. A breakpoint
// reports as ever.
TEST(KernelExecution, AJumpToTheKernelIsToldFromABreakpoint) {
  KernelBoard k("classes.spin", kPar);
  const int jumped = k.Break('r', 26);  // bump_ret, before any call
  ASSERT_GE(jumped, 0);
  EXPECT_EQ(jumped & ~3, 0x800 | 1 << 2);
  k.Command('b', 19);
  const int trapped = k.Break('r', 18);  // call #bump, back to 19
  ASSERT_GE(trapped, 0);
  EXPECT_EQ(trapped & 0x800, 0);
  EXPECT_EQ(Decode(trapped).address, 20u);
  EXPECT_EQ(k.Break('s', 12) & 0x800, 0) << "nor is a step";
}

// While the code runs, a pin report comes every 100 ms of the chip's time:
// often enough for the pin window, far below the debugger's one report a
// 40 ms tick.
TEST(KernelExecution, PinReportsComeWhileTheCodeRuns) {
  KernelBoard k("classes.spin", kPar);
  k.Command('r', 19);  // P16 toggles every 7 ms
  std::vector<double> times;
  std::set<bool> p16;
  std::vector<uint8_t> pending;
  for (double now = 0; now < 1000; now += 10) {
    const Reply r = k.Collect(10);
    pending.insert(pending.end(), r.bytes.begin(), r.bytes.end());
    while (pending.size() >= 8) {
      ASSERT_EQ(pending[0], 0x06);
      ASSERT_EQ(pending[1], 0x00);
      const uint32_t ina = LongAt(pending, 4);
      p16.insert((ina >> 16 & 1) != 0);
      EXPECT_EQ(ina >> 31 & 1, 1u) << "the idle serial line";
      times.push_back(now);
      pending.erase(pending.begin(), pending.begin() + 8);
    }
  }
  EXPECT_TRUE(pending.empty());
  EXPECT_GE(times.size(), 9u);
  EXPECT_LE(times.size(), 11u);
  for (size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], 80) << "report " << i;
    EXPECT_LE(times[i] - times[i - 1], 120) << "report " << i;
  }
  EXPECT_EQ(p16, (std::set<bool>{false, true}));
  // A kernel busy with the code obeys only p: other answers would mix with
  // the pin reports, which the debugger reads meanwhile.
  for (char letter : {'d', 'i', 'm', 'b', 's'}) k.Command(letter, 20);
  const Reply busy = k.Collect(250);
  for (size_t i = 0; i + 8 <= busy.bytes.size(); i += 8) EXPECT_EQ(busy.bytes[i + 1], 0x00) << i;
  EXPECT_LE(busy.bytes.size(), 24u);
  EXPECT_EQ(k.Debugged().Ram()[20], 0x6CBFE81Fu) << "no breakpoint planted";
}

// A step of WAITCNT with its target passed waits for the counter to come
// round (53 s at 80 MHz): the kernel keeps listening, and a stop starts the
// cog again.
TEST(KernelExecution, StopEndsAStepThatWaits) {
  KernelBoard k("classes.spin", kPar);
  k.Command('s', 17);
  const Reply waiting = k.Collect(300);
  for (size_t i = 0; i + 4 <= waiting.bytes.size(); i += 8) EXPECT_EQ(waiting.bytes[i + 1], 0x00) << "pin reports only";
  EXPECT_TRUE(k.Debugged().Waiting());
  k.Send({0x00, 0x05, 'p' | 0x80, 0, 0});
  k.Collect(20);
  const std::vector<uint32_t> cog = k.Dump();
  ASSERT_EQ(cog.size(), 512u);
  EXPECT_EQ(cog[17], 0xF8FC3C00u);
  const int word = k.Break('s', 12);
  ASSERT_GE(word, 0);
  EXPECT_EQ(Decode(word).address, kStepReturn);
}

}  // namespace
}  // namespace owlet::sim::test
