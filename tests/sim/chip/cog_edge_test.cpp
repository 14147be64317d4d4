// Edge operands, write conditions, failing conditions and branch timing of
// single instructions, each executed at cog address 100 from clock 0.
#include <gtest/gtest.h>

#include "p8x32a/kernel_protocol.h"
#include "sim/chip/chip.h"
#include "tests/support/encode.h"
#include "tests/sim/chip/one_cog.h"

namespace owlet::sim {
namespace {

using namespace test;

// Registers 20 and 21 lie above longs 12 to 16, where the tests below put their short programs, so
// storing an operand never overwrites an instruction.
constexpr uint32_t kD = 20;
constexpr uint32_t kS = 21;
constexpr uint32_t kAt = 100;
constexpr uint32_t kFlagsAll = kWz | kWc | kWr;

struct Case {
  const char* what;
  uint32_t instr;
  uint32_t d, s;       // s is put in register kS (literal instructions ignore it)
  uint32_t flagsIn;    // bit 1 C, bit 0 Z
  uint32_t result;     // register kD afterwards
  uint32_t flagsOut;
  // 101 is kAt + 1, the instruction after it; another value means that the jump was taken.
  uint32_t pcOut;
  uint32_t clocks;
};

// Jump rows depend on nine-bit addresses: jmpret puts 101 ($65) into the low nine bits of
// 0xFFFFFFFF, giving 0xFFFFFE65, and the jump through 0x1234 lands at 0x34. In the waitcnt row S
// is -1000, so 1000 + S wraps to 0 with carry, and the 1003 clocks are the match at 1000 plus 3. A
// new row must keep flagsIn and flagsOut in the same bit layout, C as 2 and Z as 1.
const Case kCases[] = {
    {"add wraps to zero with carry", Encode(kAdd, kFlagsAll, kD, kS), 0xFFFFFFFF, 1, 0, 0, 3, 101, 4},
    {"add into the sign bit, no carry", Encode(kAdd, kFlagsAll, kD, kS), 0x7FFFFFFF, 1, 0, 0x80000000, 0, 101, 4},
    {"sub borrows", Encode(kSub, kFlagsAll, kD, kS), 0, 1, 0, 0xFFFFFFFF, 2, 101, 4},
    {"shr by 0 keeps D, C = D[0]", Encode(kShr, kFlagsAll, kD, kS), 0x80000001, 0, 0, 0x80000001, 2, 101, 4},
    {"shl by 31", Encode(kShl, kFlagsAll | kImm, kD, 31), 3, 0, 0, 0x80000000, 0, 101, 4},
    {"sar by 31 fills with the sign", Encode(kSar, kFlagsAll | kImm, kD, 31), 0x80000000, 0, 0, 0xFFFFFFFF, 0, 101, 4},
    {"rcl shifts the carry in", Encode(kRcl, kFlagsAll | kImm, kD, 4), 0x80000000, 0, 2, 0xF, 2, 101, 4},
    {"rev #28 keeps the low 4 bits reversed", Encode(kRev, kFlagsAll | kImm, kD, 28), 3, 0, 0, 0xC, 2, 101, 4},
    {"rev #0 reverses all 32", Encode(kRev, kFlagsAll | kImm, kD, 0), 1, 0, 0, 0x80000000, 2, 101, 4},
    {"addx zero result keeps Z clear", Encode(kAddx, kFlagsAll, kD, kS), 0xFFFFFFFF, 0, 2, 0, 2, 101, 4},
    {"addx zero result keeps Z set", Encode(kAddx, kFlagsAll, kD, kS), 0xFFFFFFFF, 0, 3, 0, 3, 101, 4},
    {"subx borrows the carry", Encode(kSubx, kFlagsAll, kD, kS), 0, 0, 3, 0xFFFFFFFF, 2, 101, 4},
    {"cmpsx equal with Z in", Encode(kCmpsx, kWz | kWc, kD, kS), 5, 5, 1, 5, 1, 101, 4},
    {"cmpsx equal without Z in", Encode(kCmpsx, kWz | kWc, kD, kS), 5, 5, 0, 5, 0, 101, 4},
    {"cmpsub smaller D is not written", Encode(kCmpsub, kFlagsAll, kD, kS), 3, 5, 0, 3, 0, 101, 4},
    {"cmpsub equal D is written", Encode(kCmpsub, kFlagsAll, kD, kS), 5, 5, 0, 0, 3, 101, 4},
    {"cmpsub Z is of D - S, not of the D kept", Encode(kCmpsub, kFlagsAll, kD, kS), 0, 5, 1, 0, 0, 101, 4},
    {"waitcnt writes D + S, C its carry", Encode(kWaitcnt, kFlagsAll, kD, kS), 1000, 0xFFFFFC18, 0, 0, 3, 101, 1003},
    {"min keeps a larger D", Encode(kMin, kFlagsAll, kD, kS), 10, 5, 0, 10, 0, 101, 4},
    {"min raises a smaller D", Encode(kMin, kFlagsAll, kD, kS), 5, 10, 0, 10, 2, 101, 4},
    {"max with S = 0 sets Z", Encode(kMax, kFlagsAll, kD, kS), 5, 0, 0, 0, 1, 101, 4},
    {"mov: C is S[31]", Encode(kMov, kFlagsAll, kD, kS), 0, 0x80000000, 0, 0x80000000, 2, 101, 4},
    {"and: C is the parity", Encode(kAnd, kFlagsAll, kD, kS), 0x07, 0xFF, 0, 0x07, 2, 101, 4},
    {"addabs of a negative S", Encode(kAddabs, kFlagsAll, kD, kS), 10, 0xFFFFFFFD, 0, 13, 2, 101, 4},
    {"movs replaces the source field", Encode(kMovs, kFlagsAll | kImm, kD, 0), 0xFFFFFFFF, 0, 0, 0xFFFFFE00, 0, 101, 4},
    {"if_c fails with C clear", Encode(kAdd, kFlagsAll, kD, kS, 0xC), 1, 1, 1, 1, 1, 101, 4},
    {"if_never never executes", Encode(kMov, kFlagsAll | kImm, kD, 7, 0), 1, 0, 3, 1, 3, 101, 4},
    {"jmpret writes its return address", Encode(kJmpret, kWr | kImm, kD, 50), 0xFFFFFFFF, 0, 0, 0xFFFFFE65, 0, 50, 4},
    {"jmp through a register", Encode(kJmpret, 0, kD, kS), 7, 0x1234, 0, 7, 0, 0x34, 4},
    {"djnz jumps in 4", Encode(kDjnz, kFlagsAll | kImm, kD, 50), 2, 0, 0, 1, 0, 50, 4},
    {"djnz falls through in 8", Encode(kDjnz, kFlagsAll | kImm, kD, 50), 1, 0, 0, 0, 1, 101, 8},
    {"djnz from 0 borrows", Encode(kDjnz, kFlagsAll | kImm, kD, 50), 0, 0, 0, 0xFFFFFFFF, 2, 50, 4},
    {"tjz jumps on zero in 4", Encode(kTjz, kImm, kD, 50), 0, 0, 0, 0, 0, 50, 4},
    {"tjz falls through in 8", Encode(kTjz, kImm, kD, 50), 1, 0, 0, 1, 0, 101, 8},
    {"cogid is 1 after the wait for the hub", Encode(kHubOp, kFlagsAll | kImm, kD, 1), 0, 0, 3, 1, 0, 101, 10},
};

class CogEdge : public testing::TestWithParam<Case> {};

TEST_P(CogEdge, ResultFlagsPcAndClocks) {
  const Case& c = GetParam();
  // Each row gets a fresh chip at clock 0, which the hub and waitcnt rows need because their
  // length depends on the starting clock.
  OneCog one;
  Cog& cog = one.cog();
  cog.Ram()[kD] = c.d;
  cog.Ram()[kS] = c.s;
  // Z comes first in this call and C second; the 2 left by the second mask converts to true.
  cog.SetFlags(c.flagsIn & 1, c.flagsIn & 2);
  uint64_t clocks = one.Execute(c.instr, kAt);
  // Execute runs the chip for 100 clocks at most, too few for the waitcnt row. Since the cog began
  // at clock 0, its Time() after the wait is also the instruction's length.
  if (c.clocks > 100) {  // a long wait: let it end
    one.chip.RunUntil(c.clocks + 10);
    clocks = cog.Time();
  }
  EXPECT_EQ(cog.Ram()[kD], c.result);
  EXPECT_EQ((cog.Z() ? 1u : 0u) | (cog.C() ? 2u : 0u), c.flagsOut);
  EXPECT_EQ(cog.Pc(), c.pcOut);
  EXPECT_EQ(clocks, c.clocks);
}

INSTANTIATE_TEST_SUITE_P(Table, CogEdge, testing::ValuesIn(kCases));

// A hub instruction of cog 1 starting at each of the sixteen phases of the
// rotation: its window comes at clock 16k + 5.
TEST(CogTiming, HubInstructionsTakeEightToTwentyThreeClocksByPhase) {
  // Sixteen successive starts cover each phase once.
  for (uint64_t start = 16; start < 32; ++start) {
    OneCog one(start);
    uint64_t clocks = one.Execute(Encode(kHubLong, kWr | kImm, kD, 0), kAt);
    // The subtraction is unsigned and may wrap, but the mask keeps it right modulo 16. Start 18
    // gives 0 and the shortest 8 clocks, start 16 gives 2 and 10, and start 19, one clock too
    // late, gives 15 and 23.
    uint64_t expected = 8 + ((2 * OneCog::kId - start) & 15);
    EXPECT_EQ(clocks, expected) << "start " << start;
  }
}

TEST(CogTiming, TwoInstructionsBetweenHubAccessesKeepTheWindow) {
  OneCog one;
  auto& ram = one.Ram();
  ram[12] = Encode(kHubLong, kWr | kImm, kD, 0);
  ram[13] = Encode(kAdd, kWr | kImm, kS, 1);
  ram[14] = Encode(kAdd, kWr | kImm, kS, 1);
  // This read starts at clock 10 + 8 = 18, and 18 & 15 is 2, the phase that costs the least. One
  // more instruction in between would miss that window.
  ram[15] = Encode(kHubLong, kWr | kImm, kD, 4);
  // A jump to itself parks the cog, so Pc() is known whenever the run ends.
  ram[16] = Jmp(16);
  one.RunFrom(12, 200);
  // 2 + 8 for the first (window at 5), 4 + 4, then 8 for the second.
  EXPECT_EQ(ram[kS], 2u);
  EXPECT_EQ(one.cog().Pc(), 16u);
  // Each pass of the loop takes 4 clocks, so the remainder stays the one the loop began with.
  EXPECT_EQ(one.cog().Time() % 4, 2u);  // the jmp loop runs on from clock 34
}

TEST(CogTiming, WaitcntEndsThreeClocksAfterTheMatch) {
  OneCog one;
  auto& ram = one.Ram();
  ram[kD] = 50;
  ram[12] = Encode(kWaitcnt, kWr | kImm, kD, 7);
  // CNT is sampled at the third clock of the mov, so a start at 53 reads 55.
  ram[13] = Encode(kMov, kWr, kR2, kCnt);
  ram[14] = Jmp(14);
  one.RunFrom(12, 60);
  EXPECT_EQ(ram[kD], 57u);   // D + S
  EXPECT_EQ(ram[kR2], 55u);  // CNT matched 50; the mov starts at 53
}

// The shortest WAITCNT: CNT equals D at the instruction's fourth clock.
TEST(CogTiming, WaitcntShortestIsSixAndAPassedTargetWaitsForTheWrap) {
  OneCog soon;
  soon.Ram()[kD] = 3;
  EXPECT_EQ(soon.Execute(Encode(kWaitcnt, kWr | kImm, kD, 0), kAt), 6u);

  OneCog passed;
  // Clock 2 is already over when the first comparison is made at clock 3, so the match comes only
  // after CNT has gone round its 32 bits.
  passed.Ram()[kD] = 2;
  passed.chip.Step(OneCog::kId, Encode(kWaitcnt, kWr | kImm, kD, 0), kAt);
  EXPECT_EQ(passed.chip.Run(1'000'000), RunStop::kClock);
  // The limit of 2^33 lies beyond the wrap, so it is the finished step that ends this run.
  EXPECT_EQ(passed.chip.RunUntil(uint64_t{1} << 33), RunStop::kStepDone);
  EXPECT_EQ(passed.chip.Clock(), (uint64_t{1} << 32) + 2 + 3);
}

TEST(CogPins, WaitpeqWaitsForTheExternalLevel) {
  OneCog one;
  // The first argument selects the pins and the second gives their levels: here all are low.
  one.chip.SetExternal(~0u, 0);
  auto& ram = one.Ram();
  ram[kD] = 1;
  ram[kS] = 1;
  // The wait ends when the pins masked by S equal D, here when P0 is high. Without kWr, kD keeps
  // its value.
  ram[12] = Encode(kWaitpeq, 0, kD, kS);
  ram[13] = Jmp(13);
  one.RunFrom(12, 1000);
  EXPECT_TRUE(one.cog().Waiting());
  one.chip.SetExternal(1, 1);
  one.chip.RunUntil(1010);
  EXPECT_FALSE(one.cog().Waiting());
  EXPECT_EQ(one.cog().Pc(), 13u);
}

TEST(CogPins, InaShowsOutaWhereDiraDrivesAndTheOutsideElsewhere) {
  OneCog one;
  one.chip.SetExternal(~0u, 0xF0000000);
  one.Execute(Encode(kMov, kWr | kImm, kOuta, 0x0A), kAt);
  one.Execute(Encode(kMov, kWr, kDira, kS), kAt);
  EXPECT_EQ(one.chip.Pins(), 0xF0000000u);  // kS is 0: nothing driven yet
  // Drives P31 and P0 to P3. OUTA holds 0x0A, so P31 goes low against the high level outside, P0
  // to P3 show 1010, and P28 to P30 keep the outside's high: 0x7000000A.
  one.Ram()[kS] = 0x8000000F;
  one.Execute(Encode(kMov, kWr, kDira, kS), kAt);
  EXPECT_EQ(one.chip.Pins(), 0x7000000Au);
}

TEST(CogRegisters, ReadOnlyRegistersReadLiveAsSourceAndShadowAsDestination) {
  OneCog one(1000);
  // The constructor placed the cog with a PAR of 0, so it is placed again with a value that can be
  // told from the shadow's.
  one.chip.PlaceCog(OneCog::kId, {}, 0x1234, 0);
  one.chip.Pause(OneCog::kId);
  // The sum is 0 + 1 from the shadow; had the destination been read live, it would be 0x1235.
  one.Execute(Encode(kAdd, kWr | kImm, kPar, 1), kAt);  // changes the shadow only
  EXPECT_EQ(one.Ram()[kPar], 1u);
  EXPECT_EQ(one.chip.ReadSource(OneCog::kId, kPar), 0x1234u);
  one.Execute(Encode(kMov, kWr, kD, kCnt), kAt);  // starts at 1004
  EXPECT_EQ(one.Ram()[kD], 1006u);  // CNT at the instruction's third clock
  one.Execute(Encode(kMov, kWr | kImm, kInb, 7), kAt);
  one.Execute(Encode(kMov, kWr, kD, kInb), kAt);
  EXPECT_EQ(one.Ram()[kD], 7u);  // INB is RAM on the P8X32A
}

TEST(CogRegisters, AnActiveCounterAddsFrqToPhsEveryClock) {
  OneCog one(100);
  // FRQA is set before the counter starts, so that the first addition already adds 3.
  one.Execute(Encode(kMov, kWr | kImm, kFrqa, 3), kAt);              // 100..103
  // MOVI writes bits 31 to 23, so 1 << 3 lands on bit 26, the lowest bit of the mode field.
  one.Execute(Encode(kMovi, kWr | kImm, kCtra, 1 << 3), kAt);         // NCO from edge 107 on
  one.Execute(Encode(kMov, kWr, kD, kPhsa), kAt);                     // 108: PHSA at 110
  // Two additions have happened by the time PHSA is read, which makes 6.
  EXPECT_EQ(one.Ram()[kD], 3u * (110 - 108));
}

TEST(CogKernel, BreakpointStoresItsReturnAddressAndEntersTheKernel) {
  OneCog one;
  one.chip.SetTrap(OneCog::kId, 0);
  auto& ram = one.Ram();
  // The low nine bits are clear and the others are a pattern, so the check below shows both that
  // 14, the address after the breakpoint, is stored and that the upper bits survive.
  ram[9] = 0xABCDE000;
  ram[12] = Encode(kMov, kWr | kImm, kD, 5);
  ram[13] = p8x32a::kernel::kBreakInstruction;
  one.chip.Resume(OneCog::kId, 12);
  EXPECT_EQ(one.chip.Run(1000), RunStop::kTrap);
  EXPECT_EQ(one.cog().Pc(), 0u);
  EXPECT_EQ(ram[9], 0xABCDE000u | 14u);
  EXPECT_EQ(ram[kD], 5u);
  // The mov and the breakpoint take 4 clocks each; the trap stops the cog before the instruction
  // at 0 runs.
  EXPECT_EQ(one.cog().Time(), 8u);
}

TEST(CogHub, HubLongsAreLittleEndianAndTheRomReadsAsTheChipsRom) {
  Hub hub;
  hub.WriteLong(0x101, 0x11223344);  // forced down to $100
  EXPECT_EQ(hub.ReadByte(0x100), 0x44);
  // Address 0x103 is forced down to 0x102, the upper half of the long.
  EXPECT_EQ(hub.ReadWord(0x103), 0x1122);
  hub.WriteLong(0xC000, 0xFFFFFFFF);  // ROM: not written
  EXPECT_EQ(hub.ReadLong(0xC000), 0x002E0000u);
  EXPECT_EQ(hub.ReadLong(0xC004), 0x008A005Cu);
}

TEST(CogHub, LocksAreHandedOutOnceAndReportTheirPreviousState) {
  OneCog one;
  // Operation 4 is LOCKNEW, which returns the lock's number in D. All calls go to the same chip,
  // since its hub must remember which of the eight are taken.
  for (uint32_t expected = 0; expected < 8; ++expected) {
    one.Execute(Encode(kHubOp, kFlagsAll | kImm, kD, 4), kAt);
    EXPECT_EQ(one.Ram()[kD], expected);
    EXPECT_FALSE(one.cog().C());
  }
  one.Execute(Encode(kHubOp, kFlagsAll | kImm, kD, 4), kAt);
  EXPECT_TRUE(one.cog().C());  // none left
  // Selects lock 3. The next operations leave out kWr, so kD still holds 3 for each of them.
  one.Ram()[kD] = 3;
  // Operation 6 is LOCKSET, with the lock's former state in C: clear the first time, set the
  // second.
  one.Execute(Encode(kHubOp, kWc | kImm, kD, 6), kAt);
  EXPECT_FALSE(one.cog().C());
  one.Execute(Encode(kHubOp, kWc | kImm, kD, 6), kAt);
  EXPECT_TRUE(one.cog().C());
  // Operation 7 is LOCKCLR; C is still set because it reports the state before the clearing.
  one.Execute(Encode(kHubOp, kWc | kImm, kD, 7), kAt);
  EXPECT_TRUE(one.cog().C());
}

}  // namespace
}  // namespace owlet::sim
