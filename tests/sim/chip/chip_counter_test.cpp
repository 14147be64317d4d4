// SPDX-License-Identifier: GPL-3.0-or-later
// Counters on pins: when an output next changes (against stepping the
// counter clock by clock), and the chip run in one go against the chip run a
// clock at a time, which steps every counter on every clock: the same pin
// changes at the same clocks and the same PHS. The devices hear of the pins
// a reset or a reboot lets go.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "p8x32a/counter_register.h"
#include "sim/chip/chip.h"
#include "sim/chip/counter.h"
#include "sim/chip/progression.h"
#include "tests/support/encode.h"

namespace owlet::sim {
namespace {

using test::Encode;
using test::Jmp;
using test::kAdd;
using test::kHubOp;
using test::kImm;
using test::kMov;
using test::kWaitcnt;
using test::kWr;

constexpr uint32_t kXor = 0x1B;

// Every start, step and range of small moduli: a wrong step of Euclid's
// shows in some of them.
TEST(FirstTermIn, FindsTheFirstTermInRangeForEverySmallCase) {
  for (int bits = 1; bits <= 5; ++bits) {
    const uint64_t m = uint64_t{1} << bits;
    for (uint64_t start = 0; start < m; ++start)
      for (uint64_t step = 0; step < m; ++step)
        for (uint64_t lo = 0; lo <= m; ++lo)
          for (uint64_t hi = lo; hi <= m; ++hi) {
            uint64_t want = kNoTerm;
            for (uint64_t j = 0; j < m && want == kNoTerm; ++j)
              if (uint64_t v = (start + j * step) % m; v >= lo && v < hi) want = j;
            ASSERT_EQ(FirstTermIn(start, step, bits, lo, hi), want)
                << "bits " << bits << " start " << start << " step " << step << " [" << lo << ", " << hi << ")";
          }
  }
}

TEST(FirstTermIn, ReachesTermsFarAway) {
  EXPECT_EQ(FirstTermIn(0, 1, 32, 0x80000000u, 0x100000000u), 0x80000000u);
  EXPECT_EQ(FirstTermIn(5, 0xFFFFFFFFu, 32, 0x80000000u, 0x100000000u), 6u);  // down by one
  EXPECT_EQ(FirstTermIn(1, 2, 36, 0, 1), kNoTerm);                           // odd terms only
  EXPECT_EQ(FirstTermIn(7, 0, 32, 0, 7), kNoTerm);
}

constexpr uint32_t Ctr(uint32_t mode, uint32_t apin = 0, uint32_t bpin = 1, uint32_t pllDiv = 0) {
  return p8x32a::CtrLong(mode, pllDiv, bpin, apin);
}

// The clocks to the next change of a counter's outputs by stepping it.
uint64_t SteppedClocksToChange(Counter ctr, uint64_t limit) {
  const uint32_t before = ctr.Outputs();
  for (uint64_t k = 1; k <= limit; ++k) {
    ctr.Step(0);
    if (ctr.Outputs() != before) return k;
  }
  return kNoTerm;
}

// NCO, DUTY and the PLL (every divider) from random states, with steps that
// bring a change within reach of stepping and steps that bring none.
TEST(CounterChange, AgreesWithSteppingInEveryOutputMode) {
  std::mt19937_64 random(29);
  const uint32_t modes[] = {0b00010, 0b00011, 0b00100, 0b00101, 0b00110, 0b00111};
  constexpr uint64_t kLimit = 5000;
  int changes = 0;
  for (uint32_t mode : modes) {
    for (int n = 0; n < 400; ++n) {
      Counter ctr;
      ctr.SetCtr(Ctr(mode, 0, 1, static_cast<uint32_t>(random() & 7)));
      const uint32_t frqs[] = {0, 1, 0x80000000u, 0xFFFFFFFFu, static_cast<uint32_t>(random()),
                               static_cast<uint32_t>(random() >> 44)};
      ctr.SetFrq(frqs[random() % 6]);
      ctr.SetPhs(static_cast<uint32_t>(random()));
      for (uint64_t k = random() % 300; k > 0; --k) ctr.Step(0);  // the PLL and the carry too
      uint64_t predicted = ctr.ClocksToChange();
      uint64_t stepped = SteppedClocksToChange(ctr, kLimit);
      if (stepped != kNoTerm) {
        ++changes;
        EXPECT_EQ(predicted, stepped) << "mode " << mode << " frq " << ctr.Frq() << " phs " << ctr.Phs();
      } else {
        EXPECT_GT(predicted, kLimit) << "mode " << mode << " frq " << ctr.Frq() << " phs " << ctr.Phs();
      }
    }
  }
  EXPECT_GT(changes, 1000);  // most cases change within reach
}

TEST(CounterChange, AFeedbackModeSettlesTwoClocksAfterItsPinMoves) {
  Counter ctr;
  ctr.SetCtr(Ctr(0b01111, 3, 4));  // NEGEDGE with feedback on P3
  ctr.SetFrq(1);
  EXPECT_EQ(ctr.ClocksToChange(), kNoTerm);  // its output follows its pin alone
  ctr.Step(1u << 3);
  ctr.Step(1u << 3);
  EXPECT_TRUE(ctr.Settled(1u << 3));
  EXPECT_FALSE(ctr.Settled(0));
  ctr.Step(0);
  EXPECT_FALSE(ctr.Settled(0));  // the delay's second stage still holds the high
  ctr.Step(0);
  EXPECT_TRUE(ctr.Settled(0));
  EXPECT_EQ(ctr.Phs(), 1u);  // one falling edge
}

// Records every change of the pins it watches.
class PinRecorder : public PinDevice {
public:
  explicit PinRecorder(uint32_t watched) : watched_(watched) {}
  uint32_t Watched() const override { return watched_; }
  void OnPins(uint64_t clock, uint32_t levels) override {
    if (!changes.empty() && changes.back().second == levels) return;
    changes.emplace_back(clock, levels);
  }
  std::vector<std::pair<uint64_t, uint32_t>> changes;

private:
  uint32_t watched_;
};

// Cog 1 sets up counter A and B and sleeps in WAITCNT, waking every 700
// clocks to move its own pin P8; cog 2 toggles P9 at other times.
struct CounterCase {
  const char* name;
  uint32_t ctra, frqa, ctrb, frqb;
};

std::array<uint32_t, kCogLongs> Sleeper(const CounterCase& c) {
  std::array<uint32_t, kCogLongs> ram{};
  ram[40] = 0x3FF;  // P0..P9 the cog may drive
  ram[41] = c.frqa;
  ram[42] = c.ctra;
  ram[43] = c.frqb;
  ram[44] = c.ctrb;
  ram[45] = 700;
  ram[46] = 1u << 8;
  ram[0] = Encode(kMov, kWr, kDira, 40);   // P9 too, whose OUTA bit stays 0
  ram[1] = Encode(kMov, kWr, kFrqa, 41);
  ram[2] = Encode(kMov, kWr, kCtra, 42);
  ram[3] = Encode(kMov, kWr, kFrqb, 43);
  ram[4] = Encode(kMov, kWr, kCtrb, 44);
  ram[5] = Encode(kMov, kWr, 47, kCnt);    // mov t, cnt
  ram[6] = Encode(kAdd, kWr, 47, 45);      // add t, period
  ram[7] = Encode(kWaitcnt, kWr, 47, 45);  // waitcnt t, period
  ram[8] = Encode(kXor, kWr, kOuta, 46);   // xor outa, p8
  ram[9] = Jmp(7);
  return ram;
}

std::array<uint32_t, kCogLongs> Toggler() {
  std::array<uint32_t, kCogLongs> ram{};
  ram[40] = 1u << 9;
  ram[41] = 1234;
  ram[0] = Encode(kMov, kWr, kDira, 40);
  ram[1] = Encode(kMov, kWr, 47, kCnt);       // mov t, cnt
  ram[2] = Encode(kAdd, kWr, 47, 41);         // add t, period
  ram[3] = Encode(kWaitcnt, kWr, 47, 41);     // waitcnt t, period
  ram[4] = Encode(kXor, kWr, kOuta, 40);      // xor outa, p9
  ram[5] = Encode(kAdd, kWr | kImm, 41, 37);  // add period, #37
  ram[6] = Jmp(3);
  return ram;
}

class CounterInOneGo : public testing::TestWithParam<CounterCase> {};

TEST_P(CounterInOneGo, ChangesThePinsAsAChipRunClockByClock) {
  const CounterCase& c = GetParam();
  constexpr uint64_t kClocks = 20000;
  auto run = [&](uint64_t slice, PinRecorder& recorder) {
    auto chip = std::make_unique<Chip>();
    chip->ResetStopped();
    chip->Attach(&recorder);
    chip->PlaceCog(1, Sleeper(c), 0, 0);
    chip->PlaceCog(2, Toggler(), 0, 0);
    while (chip->Clock() < kClocks) chip->Run(slice);
    chip->Detach(&recorder);
    return chip;
  };
  PinRecorder whole(~0u), sliced(~0u);
  auto a = run(kClocks, whole);
  auto b = run(1, sliced);
  EXPECT_EQ(whole.changes, sliced.changes) << c.name;
  EXPECT_GT(whole.changes.size(), 20u) << c.name;
  EXPECT_EQ(a->Pins(), b->Pins());
  EXPECT_EQ(a->ReadSource(1, kPhsa), b->ReadSource(1, kPhsa)) << c.name;
  EXPECT_EQ(a->ReadSource(1, kPhsb), b->ReadSource(1, kPhsb)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CounterInOneGo,
    testing::Values(CounterCase{"NCO standing still, POSEDGE on P9", Ctr(0b00100, 0), 0, Ctr(0b01010, 9), 1},
                    CounterCase{"NCO at 1/300, DUTY 1/64", Ctr(0b00101, 0, 1), 14316558, Ctr(0b00111, 2, 3), 1u << 26},
                    CounterCase{"PLL /8, NEGEDGE with feedback on P8 to P4", Ctr(0b00011, 0, 1, 4), 0x01000000,
                                Ctr(0b01111, 8, 4), 3},
                    CounterCase{"LOGIC A and not B on P8 and P9, POS detector with feedback to P5",
                                Ctr(0b10010, 8, 9), 1, Ctr(0b01001, 9, 5), 7},
                    CounterCase{"NCO every clock, NEG detector on P8", Ctr(0b00100, 0), 0x80000000u,
                                Ctr(0b01100, 8), 1}),
    [](const testing::TestParamInfo<CounterCase>& p) { return "Case" + std::to_string(p.index); });

// A reset lets go of the pins the cogs drive: the devices hear of it.
TEST(ChipPinsAtReset, TheDevicesHearOfThePinsAResetLetsGo) {
  Chip chip;
  PinRecorder recorder(1u << 4);
  chip.Attach(&recorder);
  std::array<uint32_t, kCogLongs> ram{};
  ram[40] = 1u << 4;
  ram[0] = Encode(kMov, kWr, kDira, 40);
  ram[1] = Encode(kMov, kWr, kOuta, 40);
  ram[2] = Jmp(2);
  chip.PlaceCog(1, ram, 0, 0);
  chip.Run(100);
  ASSERT_EQ(recorder.changes.size(), 1u);
  chip.ResetStopped();
  ASSERT_EQ(recorder.changes.size(), 2u);
  EXPECT_EQ(recorder.changes[1], std::make_pair(uint64_t{0}, 0u));
  chip.Detach(&recorder);
}

// A CLKSET that reboots: before Run returns, the devices have heard of the
// pins up to the reboot's edge (here a pin the counter toggles every clock).
TEST(ChipPinsAtReset, TheDevicesHearOfThePinsUpToTheReboot) {
  Chip chip;
  chip.ResetStopped();
  PinRecorder recorder(1u);
  chip.Attach(&recorder);
  std::array<uint32_t, kCogLongs> ram{};
  ram[40] = 1;
  ram[41] = 0x80000000u;
  ram[42] = Ctr(0b00100, 0);
  ram[43] = 0x80;
  ram[0] = Encode(kMov, kWr, kDira, 40);
  ram[1] = Encode(kMov, kWr, kFrqa, 41);  // toggles every clock
  ram[2] = Encode(kMov, kWr, kCtra, 42);
  ram[3] = Encode(kHubOp, kImm, 43, 0);   // clkset reboot
  chip.PlaceCog(1, ram, 0, 0);
  ASSERT_EQ(chip.Run(1000), RunStop::kReboot);
  ASSERT_FALSE(recorder.changes.empty());
  EXPECT_EQ(recorder.changes.back().first, chip.Clock());
  chip.Detach(&recorder);
}

}  // namespace
}  // namespace owlet::sim
