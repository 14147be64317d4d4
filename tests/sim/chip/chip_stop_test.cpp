// SPDX-License-Identifier: GPL-3.0-or-later
// A cog stopped, restarted or rebooted while it ran ahead of the chip's
// clock: its RAM is what the chip's holds at the edge where the stop lands,
// whether the chip ran in one slice or clock by clock.
#include <gtest/gtest.h>

#include <memory>

#include "sim/chip/chip.h"
#include "tests/support/encode.h"
#include "p8x32a/registers.h"

namespace owlet::sim {
namespace {

using namespace test;

constexpr uint32_t kA = 20, kB = 21, kC = 22, kT = 23, kArg = 24;
constexpr uint32_t kCode = 0x1000;  // the counter's code in hub RAM, for a restart

// Cog 1 counts: a written at edges 3 + 16k, b at 7 + 16k, c (c ^= a) at 11 + 16k.
using Program = std::array<uint32_t, kCogLongs>;
Program Counter() {
  std::array<uint32_t, kCogLongs> ram{};
  ram[0] = Encode(kAdd, kWr | kImm, kA, 1);
  ram[1] = Encode(kAdd, kWr | kImm, kB, 3);
  ram[2] = Encode(0x1B, kWr, kC, kA);  // xor c, a
  ram[3] = Jmp(0);
  return ram;
}

// Cog 1 waits 40 clocks a turn, then notes CNT and adds PAR: its WAITCNT, CNT
// and PAR stay with the cog while it runs ahead.
Program WaitingCounter() {
  Program ram{};
  ram[kT] = 40;
  ram[0] = Encode(kWaitcnt, kWr | kImm, kT, 40);
  ram[1] = Encode(kMov, kWr, kA, 0x1F1);  // mov a, cnt
  ram[2] = Encode(kAdd, kWr, kB, p8x32a::kPar);  // add b, par
  ram[3] = Encode(0x1B, kWr, kC, kA);     // xor c, a
  ram[4] = Jmp(0);
  return ram;
}

enum class Blow { kStop, kRestart, kReboot };

// Cog 2 waits until CNT = t, then stops cog 1, restarts it from kCode or
// reboots the chip.
std::array<uint32_t, kCogLongs> Stopper(Blow blow, uint32_t t) {
  std::array<uint32_t, kCogLongs> ram{};
  ram[kT] = t;
  ram[0] = Encode(kWaitcnt, kWr | kImm, kT, 0);
  switch (blow) {
    case Blow::kStop:
      ram[kArg] = 1;
      ram[1] = Encode(kHubOp, kImm, kArg, 3);  // cogstop
      break;
    case Blow::kRestart:
      ram[kArg] = ((kCode >> 2) << 4) | 1;
      ram[1] = Encode(kHubOp, kImm, kArg, 2);  // coginit
      break;
    case Blow::kReboot:
      ram[kArg] = 0x80;
      ram[1] = Encode(kHubOp, kImm, kArg, 0);  // clkset
      break;
  }
  ram[2] = Jmp(2);
  return ram;
}

// Both cogs from clock 0, run to `until` in slices of `slice` clocks; a
// reboot resets the chip as a board does.
std::unique_ptr<Chip> RunBoth(Blow blow, uint32_t t, uint64_t until, uint64_t slice, const Program& counter = Counter(),
                              uint32_t par = 0) {
  auto chip = std::make_unique<Chip>();
  chip->ResetStopped();
  for (uint32_t i = 0; i < 5; ++i) chip->HubRef().WriteLong(kCode + 4 * i, counter[i]);
  chip->PlaceCog(1, counter, par, 0);
  chip->PlaceCog(2, Stopper(blow, t), 0, 0);
  while (chip->Clock() < until) {
    if (chip->RunUntil(std::min(until, chip->Clock() + slice)) == RunStop::kReboot) {
      chip->ResetStopped();
      break;
    }
  }
  return chip;
}

struct Landing {
  const char* what;
  Blow blow;
  uint32_t t;
  uint32_t a, b, c;  // cog 1's longs afterwards
};

// The waitcnt ends at t + 2, the hub instruction starts at t + 3 and meets
// cog 2's window at the first clock = 7 (mod 16) from t + 6 on (`at`). A
// COGSTOP lands after edge at + 2, a COGINIT and a reboot after edge at.
const Landing kLandings[] = {
    // at 1017: the writes up to edge 1019 stay, c's at 1019 the last
    {"cogstop, window at 1017", Blow::kStop, 1000, 64, 192, 64},
    // at 1033: up to edge 1035, a's and b's at 1027 and 1031 the last
    {"cogstop, window at 1033", Blow::kStop, 1010, 65, 195, 65 ^ 64},
    // at 1017: up to edge 1017; the load has not reached cog 1's longs 20-22
    {"coginit, window at 1017", Blow::kRestart, 1000, 64, 192, 0},
    {"clkset reboot, window at 1033", Blow::kReboot, 1010, 65, 195, 64},
};

class LandingCase : public testing::TestWithParam<Landing> {};

TEST_P(LandingCase, TheCogKeepsTheWritesUpToTheEdgeOfTheStop) {
  const Landing& c = GetParam();
  auto chip = RunBoth(c.blow, c.t, 1200, 1'000'000);
  const auto& ram = chip->CogAt(1).Ram();
  EXPECT_EQ(ram[kA], c.a) << c.what;
  EXPECT_EQ(ram[kB], c.b) << c.what;
  EXPECT_EQ(ram[kC], c.c) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, LandingCase, testing::ValuesIn(kLandings));

// All sixteen phases of cog 2's window, each way: one slice gives what a
// run clock by clock gives.
TEST(ChipStop, OneSliceLeavesTheRamThatClockByClockLeaves) {
  for (Blow blow : {Blow::kStop, Blow::kRestart, Blow::kReboot}) {
    for (uint32_t t = 1000; t < 1016; ++t) {
      auto slice = RunBoth(blow, t, 1100, 1'000'000);
      auto clocks = RunBoth(blow, t, 1100, 1);
      EXPECT_EQ(slice->CogAt(1).Ram(), clocks->CogAt(1).Ram()) << "t " << t << ", way " << static_cast<int>(blow);
    }
  }
}

// The same for a cog that waits and reads CNT and PAR: stopped during its
// WAITCNT or after it, in one slice it leaves what it leaves clock by clock.
TEST(ChipStop, AWaitingCogStoppedInOneSliceLeavesTheRamOfClockByClock) {
  for (Blow blow : {Blow::kStop, Blow::kRestart, Blow::kReboot}) {
    for (uint32_t t = 1000; t < 1040; ++t) {
      auto slice = RunBoth(blow, t, 1100, 1'000'000, WaitingCounter(), 0x7FFC);
      auto clocks = RunBoth(blow, t, 1100, 1, WaitingCounter(), 0x7FFC);
      EXPECT_EQ(slice->CogAt(1).Ram(), clocks->CogAt(1).Ram()) << "t " << t << ", way " << static_cast<int>(blow);
      uint32_t b = slice->CogAt(1).Ram()[kB];
      if (blow == Blow::kStop) {
        EXPECT_TRUE(b > 0 && b % 0x7FFC == 0) << "t " << t << ", b " << b;
      }
    }
  }
}

// A cog that stops itself executes nothing after its COGSTOP, however far
// ahead it ran.
TEST(ChipStop, ACogThatStopsItselfWritesNothingAfter) {
  Chip chip;
  chip.ResetStopped();
  std::array<uint32_t, kCogLongs> ram{};
  ram[0] = Encode(kHubOp, kWr | kImm, kArg, 1);  // cogid arg
  ram[1] = Encode(kHubOp, kImm, kArg, 3);        // cogstop arg
  ram[2] = Encode(kAdd, kWr | kImm, kA, 1);
  ram[3] = Jmp(2);
  chip.PlaceCog(3, ram, 0, 0);
  std::array<uint32_t, kCogLongs> other{};
  other[0] = Jmp(0);
  chip.PlaceCog(4, other, 0, 0);
  chip.Run(100'000);
  EXPECT_FALSE(chip.CogAt(3).Running());
  EXPECT_EQ(chip.CogAt(3).Ram()[kArg], 3u);
  EXPECT_EQ(chip.CogAt(3).Ram()[kA], 0u);
}

}  // namespace
}  // namespace owlet::sim
