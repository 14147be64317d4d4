// SPDX-License-Identifier: GPL-3.0-or-later
// The whole chip: the pipeline's prefetch, reset and boot, ROM reads, and
// cogs that see each other through the pins and the hub.
#include <gtest/gtest.h>

#include "sim/chip/chip.h"
#include "sim/chip/rom/rom.h"
#include "tests/support/encode.h"
#include "tests/sim/chip/one_cog.h"

namespace owlet::sim {
namespace {

using namespace test;

constexpr uint32_t kR = 30;

struct Prefetch {
  const char* what;
  uint32_t modify;   // at 12, changes the long at 13 (or 14)
  bool gap;          // a NOP between the two
  uint32_t expected;  // kR afterwards
};

// 13 is "mov kR, #1"; the modifier turns it into "mov kR, #5" in the
// source field, into "mov kR+1, #1" in the destination field, or replaces the
// whole long; 20 holds "mov kR, #5", 21 "mov kR, #7".
const Prefetch kPrefetch[] = {
    {"source field: the old form runs", Encode(kMovs, kWr | kImm, 13, 5), false, 1},
    {"source field with one between: the new form", Encode(kMovs, kWr | kImm, 14, 5), true, 5},
    {"destination field: the old form runs", Encode(kMovd, kWr | kImm, 13, kR + 1), false, 1},
    {"whole long: the old form runs", Encode(kMov, kWr, 13, 20), false, 1},
    {"whole long with one between: the new form", Encode(kMov, kWr, 14, 20), true, 5},
};

class PrefetchCase : public testing::TestWithParam<Prefetch> {};

TEST_P(PrefetchCase, AnInstructionChangedJustBeforeRunsInItsOldForm) {
  const Prefetch& c = GetParam();
  OneCog one;
  auto& ram = one.Ram();
  uint32_t at = 13;
  ram[12] = c.modify;
  if (c.gap) {
    ram[13] = 0;  // a NOP (condition never)
    at = 14;
  }
  ram[at] = Encode(kMov, kWr | kImm, kR, 1);
  ram[at + 1] = Jmp(at + 1);
  ram[20] = Encode(kMov, kWr | kImm, kR, 5);
  one.RunFrom(12, 100);
  EXPECT_EQ(ram[kR], c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, PrefetchCase, testing::ValuesIn(kPrefetch));

TEST(PrefetchJump, AJumpTargetChangedJustBeforeIsTheOldOne) {
  OneCog one;
  auto& ram = one.Ram();
  ram[12] = Encode(kMovs, kWr | kImm, 13, 21);  // retarget the jmp to 21
  ram[13] = Jmp(20);
  ram[20] = Encode(kMov, kWr | kImm, kR, 5);
  ram[21] = Encode(kMov, kWr | kImm, kR, 7);
  ram[22] = Jmp(22);
  one.RunFrom(12, 100);
  EXPECT_EQ(ram[kR], 7u);  // 20 ran, then 21
  EXPECT_EQ(ram[13] & 0x1FF, 21u);
}

// Reset: cog 0 loads the booter's place at $F800 and starts it at clock 8204.
TEST(ChipReset, Cog0RunsTheRomAtF800FromClock8204) {
  Chip chip;
  chip.PatchRom(kBooterAddress, {ScrambledForLoad(Encode(kMov, kWr, kR, kCnt)), ScrambledForLoad(Jmp(1))});
  chip.Reset();
  chip.Run(9000);
  EXPECT_TRUE(chip.CogAt(0).Running());
  EXPECT_FALSE(chip.CogAt(0).Loading());
  EXPECT_EQ(chip.CogAt(0).Ram()[kR], 8204u + 2);
  EXPECT_EQ(chip.CogAt(0).Ram()[0x1F4], 0u);  // $1F0-$1FF loaded as 0
}

TEST(ChipRom, RdlongReadsTheRomAsStoredAndTheCheckValue) {
  for (uint32_t address : {0xC000u, 0xE004u, 0xF004u}) {
    OneCog one;
    one.Ram()[21] = address;
    one.Execute(Encode(kHubLong, kWr, kR, 21), 100);
    EXPECT_EQ(one.Ram()[kR], kRomImage[(address - kRomBase) / 4]) << std::hex << address;
  }
  EXPECT_EQ(kRomImage[(0xC000 - kRomBase) / 4], 0x002E0000u);
}

// Cog 2 waits for P0 high; cog 1 raises it at a known clock.
TEST(ChipPins, WaitpeqWakesOnAnotherCogsPin) {
  Chip chip;
  chip.ResetStopped();
  std::array<uint32_t, kCogLongs> waiter{};
  waiter[20] = 1;
  waiter[0] = Encode(kWaitpeq, 0, 20, 20);
  waiter[1] = Encode(kMov, kWr, kR, kCnt);
  waiter[2] = Jmp(2);
  std::array<uint32_t, kCogLongs> driver{};
  driver[20] = 1;
  driver[21] = 1000;
  driver[0] = Encode(kMov, kWr, kDira, 20);  // 0..3
  driver[1] = Encode(kWaitcnt, kWr, 21, 20);  // until CNT = 1000
  driver[2] = Encode(kMov, kWr, kOuta, 20);   // 1003..1006: P0 high from 1007
  driver[3] = Jmp(3);
  chip.PlaceCog(2, waiter, 0, 0);
  chip.PlaceCog(1, driver, 0, 0);
  chip.Run(2000);
  // Sampled high at 1007, the wait ends at 1009, the mov reads CNT at 1012.
  EXPECT_EQ(chip.CogAt(2).Ram()[kR], 1012u);
  EXPECT_EQ(chip.Pins() & 1, 1u);
}

// Cog 1 counts into a hub long; cog 2 copies each value it sees into its RAM.
TEST(ChipHub, TwoCogsPassValuesThroughAMailboxInOrder) {
  Chip chip;
  chip.ResetStopped();
  std::array<uint32_t, kCogLongs> writer{};
  writer[20] = 0x100;
  writer[0] = Encode(kAdd, kWr | kImm, 21, 1);
  writer[1] = Encode(kHubLong, 0, 21, 20);  // wrlong count, $100
  writer[2] = Encode(kCmp, kWz | kImm, 21, 10);
  writer[3] = Encode(kJmpret, kImm, 0, 0, 0x5);  // if_nz jmp #0
  writer[4] = Jmp(4);
  std::array<uint32_t, kCogLongs> reader{};
  reader[20] = 0x100;
  reader[0] = Encode(kHubLong, kWr, 21, 20);  // rdlong v, $100
  reader[1] = Encode(kCmp, kWz, 21, 22);
  reader[2] = Encode(kJmpret, kImm, 0, 0, 0xA);  // if_z jmp #0
  reader[3] = Encode(kMov, kWr, 22, 21);
  reader[4] = Encode(kAdd, kWr | kImm, 23, 1);
  reader[5] = Jmp(0);
  chip.PlaceCog(1, writer, 0, 0);
  chip.PlaceCog(2, reader, 0, 0);
  chip.Run(5000);
  EXPECT_EQ(chip.HubRef().ReadLong(0x100), 10u);
  EXPECT_EQ(chip.CogAt(2).Ram()[22], 10u);
  // The writer's loop (16 clocks a round) and the reader's window (16) keep
  // step: the reader sees every value once.
  EXPECT_EQ(chip.CogAt(2).Ram()[23], 10u);
}

}  // namespace
}  // namespace owlet::sim
