// The monitor's serial line against a PC whose rate is off: at the slowest
// clock the kernel allows, at the examples' and at a fast one, from 3 %
// slow to 3 % fast, with one stop bit and packets back to back, every
// command is carried out and every answer comes whole.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/kernel/kernel_board.h"

namespace owlet::sim::test {
namespace {

std::vector<uint8_t> Packet(char letter, uint32_t value) {
  return {0x05, static_cast<uint8_t>(letter | 0x80), static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
}

// Writes two longs, plants a breakpoint, asks for the info and for the cog
// dump, all in one write: the info goes out while the dump's packet comes
// in, and the dump shows all three.
void BackToBack(KernelBoard& k) {
  std::vector<uint8_t> bytes;
  for (const auto& [address, value] : {std::pair{40u, 0x89ABCDEFu}, std::pair{41u, 0x01234567u}}) {
    for (const auto& p : {Packet('l', value & 0xFFFF), Packet('h', value >> 16), Packet('w', address)})
      bytes.insert(bytes.end(), p.begin(), p.end());
  }
  for (const auto& p : {Packet('b', 20), Packet('i', 0), Packet('d', 0)}) bytes.insert(bytes.end(), p.begin(), p.end());
  k.Send(bytes);
  const Reply reply = k.Await(4 + 2048, 300);
  ASSERT_EQ(reply.bytes.size(), 4u + 2048u) << "the info and the dump";
  EXPECT_EQ(LongAt(reply.bytes, 0), 0x18u) << "the info";
  const auto cog = [&](uint32_t address) { return LongAt(reply.bytes, 4 + 4 * address); };
  EXPECT_EQ(cog(40), 0x89ABCDEFu);
  EXPECT_EQ(cog(41), 0x01234567u);
  EXPECT_EQ(cog(20), kBreakInstruction);
  EXPECT_EQ(cog(12), 0xA0FFEC01u) << "mov dira, #1";
}

TEST(KernelRate, PacketsBackToBackFromThreePercentSlowToThreePercentFast) {
  for (const ChipClock& c : kKernelClocks) {
    for (int percent = -3; percent <= 3; ++percent) {
      SCOPED_TRACE(std::to_string(c.hz) + " Hz, " + std::to_string(percent) + " %");
      const auto baud = static_cast<uint32_t>(std::lround(115200.0 * (100 + percent) / 100));
      KernelBoard k(SourceText{StubbedSource(c.con, "start mov dira, #1\nloop jmp #loop\n")}, 0, baud);
      ASSERT_EQ(k.ChipRef().ClockHz(), c.hz);
      BackToBack(k);
    }
  }
}

}  // namespace
}  // namespace owlet::sim::test
