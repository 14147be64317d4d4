// The host's side of the booter's protocol on its own: the LFSR's sequence
// and the frames that carry bits as the booter times them.
#include <gtest/gtest.h>

#include <vector>

#include "toolchain/loader/booter_protocol.h"

namespace owlet::loader {
namespace {

struct Pulse {
  int low;     // bit times
  int highAfter;
};

// The line's bit times of back-to-back frames, read back as the booter
// reads them: each low pulse and the high time after it.
std::vector<Pulse> Pulses(const std::vector<uint8_t>& frames) {
  std::vector<bool> line;
  for (uint8_t f : frames) {
    line.push_back(false);
    for (int k = 0; k < 8; ++k) line.push_back((f >> k) & 1);
    line.push_back(true);
  }
  line.insert(line.end(), 10, true);  // the idle line after
  std::vector<Pulse> pulses;
  for (size_t t = 0; t < line.size();) {
    if (line[t]) {
      ++t;
      continue;
    }
    Pulse p{0, 0};
    while (t < line.size() && !line[t]) ++p.low, ++t;
    while (t < line.size() && line[t]) ++p.highAfter, ++t;
    pulses.push_back(p);
  }
  return pulses;
}

TEST(BooterProtocol, TheLfsrBeginsAsTheBootersSeedGivesIt) {
  // "P" = %0101_0000: the low bit first, and each new bit the parity of the
  // taps $B2 (bits 1, 4, 5, 7) of the state before.
  Lfsr lfsr;
  std::vector<int> bits;
  for (int k = 0; k < 12; ++k) bits.push_back(lfsr.Next() ? 1 : 0);
  EXPECT_EQ(bits, (std::vector<int>{0, 1, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1}));
}

TEST(BooterProtocol, EachBitIsAPulseOfOneOrTwoBitTimesWithTheLineHighBetween) {
  BitEncoder encoder;
  std::vector<bool> bits;
  for (int k = 0; k < 200; ++k) bits.push_back((k * 7 + k / 3) % 3 == 0);
  for (bool b : bits) encoder.Add(b);
  encoder.AddLong(0x8000'0001);
  encoder.AddLong(0x0000'0000);
  encoder.Add(true);
  const std::vector<uint8_t> frames = encoder.Take();
  const std::vector<Pulse> pulses = Pulses(frames);
  ASSERT_EQ(pulses.size(), bits.size() + 65);
  for (size_t k = 0; k < pulses.size(); ++k) {
    bool want = k < bits.size()             ? bits[k]
                : k < bits.size() + 32      ? (0x8000'0001u >> (k - bits.size())) & 1
                : k < bits.size() + 64      ? false
                                            : true;
    EXPECT_EQ(pulses[k].low, want ? 1 : 2) << k;
    EXPECT_GE(pulses[k].highAfter, 1) << k;
  }
  // The booter's work between longs gets a second bit time.
  EXPECT_GE(pulses[bits.size() + 31].highAfter, 2);
  EXPECT_GE(pulses[bits.size() + 63].highAfter, 2);
  EXPECT_LE(frames.size() * 3, pulses.size() + 2);  // three bits a frame at the least
}

// A frame holds five ones (ten bit times: low, high, ...) or three zeros.
TEST(BooterProtocol, AFrameCarriesFiveOnesOrThreeZeros) {
  for (const auto& [bit, perFrame] : {std::pair{true, 5}, std::pair{false, 3}}) {
    BitEncoder encoder;
    for (int k = 0; k < 60; ++k) encoder.Add(bit);
    EXPECT_EQ(encoder.Take().size(), static_cast<size_t>(60 / perFrame)) << bit;
  }
}

}  // namespace
}  // namespace owlet::loader
