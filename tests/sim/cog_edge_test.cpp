// Edge operands, write conditions, failing conditions and branch timing of
// single instructions, each executed at cog address 100 from clock 0.
#include <gtest/gtest.h>

#include "sim/chip/cog.h"
#include "tests/sim/encode.h"

namespace owlet::sim {
namespace {

using namespace test;

// Operand registers, clear of the short programs that later tests place from register 12 up to 16.
// A program grown past 19 would overwrite its own operands.
constexpr uint32_t kD = 20;
constexpr uint32_t kS = 21;
// An instruction that does not jump leaves the program counter at 101, so a pcOut of 101 in the
// table means "fell through" and 50 means "jumped".
constexpr uint32_t kAt = 100;
constexpr uint32_t kFlagsAll = kWz | kWc | kWr;

// One row of the table, filled by position: the fields after the instruction are plain uint32_t,
// so a swapped pair still compiles and only shows up as a wrong expectation.
struct Case {
  const char* what;
  uint32_t instr;
  uint32_t d, s;       // s is put in register kS (literal instructions ignore it)
  // flagsOut uses the same coding, so 3 means both flags set and 2 means C alone.
  uint32_t flagsIn;    // bit 1 C, bit 0 Z
  // Where the instruction does not write D, as with cmpsx or a failed condition, this repeats d.
  uint32_t result;     // register kD afterwards
  uint32_t flagsOut;
  uint32_t pcOut;
  uint32_t clocks;
};

// Rows sit at the edges where a wrong rule shows. ADDX gives zero in both of its rows, yet Z stays
// set only if it was set before, so chained additions can test a whole multi-long value. RCL by 4
// fills the low bits with four copies of C, giving $F. REV #28 keeps 32 - 28 = 4 bits, turning
// %0011 into %1100. JMPRET replaces only the low nine bits of D with the return address 101 ($65),
// so $FFFFFFFF becomes $FFFFFE65. A jump through a register likewise uses nine bits: $1234 leads
// to $034.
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

// Each row gets a new hub and cog, so neither flags nor clocks carry over from the row before.
TEST_P(CogEdge, ResultFlagsPcAndClocks) {
  const Case& c = GetParam();
  Hub hub;
  Cog cog(hub);
  cog.Ram()[kD] = c.d;
  cog.Ram()[kS] = c.s;
  // Z is passed first and C second, matching bit 0 and bit 1 of the row; the check below packs
  // them back the same way.
  cog.SetFlags(c.flagsIn & 1, c.flagsIn & 2);
  // The instruction is handed over directly and not fetched from cog RAM; the address passed with
  // it is what the return address and the fall-through counter are built on.
  cog.Execute(c.instr, kAt);
  EXPECT_EQ(cog.Ram()[kD], c.result);
  EXPECT_EQ((cog.Z() ? 1u : 0u) | (cog.C() ? 2u : 0u), c.flagsOut);
  EXPECT_EQ(cog.Pc(), c.pcOut);
  EXPECT_EQ(cog.Cycles(), c.clocks);
}

// Tests are numbered by their place in the table, so a row inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Table, CogEdge, testing::ValuesIn(kCases));

// A cog's hub window comes round every 16 clocks, so trying 16 successive starting clocks meets
// each phase once. The best case takes 8 clocks, and just missing the window costs 15 more: 23.
TEST(CogTiming, HubInstructionsWaitForTheirWindow) {
  Hub hub;
  uint64_t shortest = 99, longest = 0;
  for (uint64_t start = 0; start < 16; ++start) {
    // A new cog for each start keeps the phase set by SetCycles the only thing that differs.
    Cog cog(hub);
    cog.SetCycles(start);
    cog.Execute(Encode(kHubLong, kWr | kImm, kD, 0), kAt);
    uint64_t clocks = cog.Cycles() - start;
    shortest = std::min(shortest, clocks);
    longest = std::max(longest, clocks);
  }
  EXPECT_EQ(shortest, 8u);
  EXPECT_EQ(longest, 23u);
}

// Two 4-clock instructions and the 8-clock minimum of the next access add up to exactly one
// 16-clock turn of the hub. A third instruction between them would miss the window.
TEST(CogTiming, TwoInstructionsBetweenHubAccessesKeepTheWindow) {
  Hub hub;
  Cog cog(hub);
  auto& ram = cog.Ram();
  ram[12] = Encode(kHubLong, kWr | kImm, kD, 0);
  ram[13] = Encode(kAdd, kWr | kImm, kS, 1);
  ram[14] = Encode(kAdd, kWr | kImm, kS, 1);
  ram[15] = Encode(kHubLong, kWr | kImm, kD, 4);
  ram[16] = Jmp(16);
  cog.SetPc(12);
  cog.Run(1);  // the first access finds its window somewhere
  uint64_t afterFirst = cog.Cycles();
  // Run takes an absolute clock and finishes an instruction begun before it. The three limits
  // therefore step one instruction each, ending 4, 8 and 16 clocks after the first access.
  cog.Run(afterFirst + 1);
  cog.Run(afterFirst + 5);
  cog.Run(afterFirst + 9);
  EXPECT_EQ(cog.Cycles() - afterFirst, 16u);
}

// The target is 50, so the wait ends at clock 55. A budget of 30 stops inside it with the clock
// held at 30; a budget of 56 gets past it, and the jump to itself keeps the counter at 13.
TEST(CogTiming, WaitcntEndsFiveClocksAfterTheMatch) {
  Hub hub;
  Cog cog(hub);
  cog.Ram()[kD] = 50;
  cog.Ram()[12] = Encode(kWaitcnt, kWr | kImm, kD, 7);
  cog.Ram()[13] = Jmp(13);
  cog.SetPc(12);
  EXPECT_EQ(cog.Run(30), RunStop::kBudget);
  EXPECT_TRUE(cog.Waiting());
  EXPECT_EQ(cog.Cycles(), 30u);
  cog.Run(56);
  EXPECT_FALSE(cog.Waiting());
  EXPECT_EQ(cog.Ram()[kD], 57u);  // D + S
  EXPECT_EQ(cog.Pc(), 13u);
}

// Execute only begins the wait and FinishWait completes it if it ends within the given clock.
// Target 1 ends at 1 + 5 = 6. Target 0 has already gone by, so the match comes when the 32-bit CNT
// wraps, while Cycles goes on counting in 64 bits.
TEST(CogTiming, WaitcntShortestIsSixAndAPassedTargetWaitsForTheWrap) {
  Hub hub;
  Cog soon(hub);
  soon.Ram()[kD] = 1;
  soon.Execute(Encode(kWaitcnt, kWr | kImm, kD, 0), kAt);
  EXPECT_TRUE(soon.FinishWait(100));
  EXPECT_EQ(soon.Cycles(), 6u);

  Cog passed(hub);
  passed.Ram()[kD] = 0;
  passed.Execute(Encode(kWaitcnt, kWr | kImm, kD, 0), kAt);
  EXPECT_FALSE(passed.FinishWait(1'000'000));
  EXPECT_TRUE(passed.FinishWait(uint64_t{1} << 33));
  EXPECT_EQ(passed.Cycles(), (uint64_t{1} << 32) + 5);
}

TEST(CogPins, WaitpeqWaitsForTheExternalLevel) {
  Hub hub;
  Cog cog(hub);
  cog.SetExternalPins(0);
  cog.Ram()[kD] = 1;
  cog.Ram()[kS] = 1;
  // The pins masked by S must equal D: here mask 1 and value 1, which waits for P0 to be high.
  cog.Ram()[12] = Encode(kWaitpeq, 0, kD, kS);
  cog.Ram()[13] = Jmp(13);
  cog.SetPc(12);
  cog.Run(1000);
  EXPECT_TRUE(cog.Waiting());
  cog.SetExternalPins(1);
  cog.Run(1010);
  EXPECT_FALSE(cog.Waiting());
  EXPECT_EQ(cog.Pc(), 13u);
}

TEST(CogPins, InaShowsOutaWhereDiraDrivesAndTheOutsideElsewhere) {
  Hub hub;
  Cog cog(hub);
  cog.SetExternalPins(0xF0000000);
  cog.Execute(Encode(kMov, kWr | kImm, kOuta, 0x0A), kAt);
  cog.Execute(Encode(kMov, kWr, kDira, kS), kAt);
  EXPECT_EQ(cog.Ina(), 0xF0000000u);  // kS is 0: nothing driven yet
  // Drives P31 and P3 to P0. The low four pins show $A from OUTA, P31 is driven low over the
  // outside's high, and P30 to P28 still show the outside: $7000000A.
  cog.Ram()[kS] = 0x8000000F;
  cog.Execute(Encode(kMov, kWr, kDira, kS), kAt);
  EXPECT_EQ(cog.Ina(), 0x7000000Au);
}

TEST(CogRegisters, ReadOnlyRegistersReadLiveAsSourceAndShadowAsDestination) {
  Hub hub;
  Cog cog(hub);
  cog.SetPar(0x1234);
  cog.SetCycles(1000);
  // The shadow starts at 0, so adding 1 gives 1; had the destination been read live, it would be
  // $1235. The instruction also moves the clock from 1000 to 1004, which the CNT read below relies
  // on.
  cog.Execute(Encode(kAdd, kWr | kImm, kPar, 1), kAt);  // changes the shadow only
  EXPECT_EQ(cog.Ram()[kPar], 1u);
  EXPECT_EQ(cog.ReadSource(kPar), 0x1234u);
  cog.Execute(Encode(kMov, kWr, kD, kCnt), kAt);
  EXPECT_EQ(cog.Ram()[kD], 1004u);  // CNT as the instruction started
  cog.Execute(Encode(kMov, kWr, kD, kIna), kAt);
  EXPECT_EQ(cog.Ram()[kD], cog.Ina());
}

// SetCycles moves the clock without running anything, so PHSA has to account for the skipped time:
// 100 clocks at 3 each make 300.
TEST(CogRegisters, AnActiveCounterAddsFrqToPhsEveryClock) {
  Hub hub;
  Cog cog(hub);
  cog.WriteRegister(kFrqa, 3);
  cog.WriteRegister(kCtra, 1u << 26);  // any mode but 0 counts
  cog.SetCycles(100);
  cog.Execute(Encode(kMov, kWr, kD, kPhsa), kAt);
  EXPECT_EQ(cog.Ram()[kD], 300u);
  cog.WriteRegister(kCtra, 0);  // at clock 104: stops at 104 * 3
  // A counter still running would add another 896 * 3 = 2688 by this clock.
  cog.SetCycles(1000);
  cog.Execute(Encode(kMov, kWr, kD, kPhsa), kAt);
  EXPECT_EQ(cog.Ram()[kD], 312u);
}

TEST(CogKernel, BreakpointStoresItsReturnAddressAndEntersTheKernel) {
  Hub hub;
  Cog cog(hub);
  // The low nine bits are zero, so the return address 14 can be checked with an OR, while the
  // upper bits show that the rest of the register is kept.
  cog.Ram()[9] = 0xABCDE000;
  cog.Ram()[12] = Encode(kMov, kWr | kImm, kD, 5);
  cog.Ram()[13] = 0x5CFC1200;  // jmpret $009, #0
  cog.SetPc(12);
  EXPECT_EQ(cog.Run(1000), RunStop::kKernel);
  EXPECT_EQ(cog.Pc(), 0u);
  EXPECT_EQ(cog.Ram()[9], 0xABCDE000u | 14u);
  EXPECT_EQ(cog.Ram()[kD], 5u);
  EXPECT_EQ(cog.Cycles(), 8u);
}

// The long lands at $100 with its lowest byte, $44, first. The word at $103 is forced down to $102
// and reads the upper half, $1122.
TEST(CogHub, HubLongsAreLittleEndianAndTheRomHalfReadsZero) {
  Hub hub;
  hub.WriteLong(0x101, 0x11223344);  // forced down to $100
  EXPECT_EQ(hub.ReadByte(0x100), 0x44);
  EXPECT_EQ(hub.ReadWord(0x103), 0x1122);
  hub.WriteLong(0x8000, 0xFFFFFFFF);
  EXPECT_EQ(hub.ReadLong(0x8000), 0u);
}

// The immediate source picks the hub operation: 4 is LOCKNEW, 6 LOCKSET and 7 LOCKCLR. The loop
// takes all eight locks, so the ninth request reports failure in C.
TEST(CogHub, LocksAreHandedOutOnceAndReportTheirPreviousState) {
  Hub hub;
  Cog cog(hub);
  for (uint32_t expected = 0; expected < 8; ++expected) {
    cog.Execute(Encode(kHubOp, kFlagsAll | kImm, kD, 4), kAt);
    EXPECT_EQ(cog.Ram()[kD], expected);
    EXPECT_FALSE(cog.C());
  }
  cog.Execute(Encode(kHubOp, kFlagsAll | kImm, kD, 4), kAt);
  EXPECT_TRUE(cog.C());  // none left
  // Chooses lock 3 for the operations below. They are encoded without kWr, so D keeps the number.
  // C gives the state before each one: clear, then set by the first LOCKSET, and still set when
  // LOCKCLR releases it.
  cog.Ram()[kD] = 3;
  cog.Execute(Encode(kHubOp, kWc | kImm, kD, 6), kAt);
  EXPECT_FALSE(cog.C());
  cog.Execute(Encode(kHubOp, kWc | kImm, kD, 6), kAt);
  EXPECT_TRUE(cog.C());
  cog.Execute(Encode(kHubOp, kWc | kImm, kD, 7), kAt);
  EXPECT_TRUE(cog.C());
}

}  // namespace
}  // namespace owlet::sim
