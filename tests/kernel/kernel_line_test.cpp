// Bad and stray bytes on the debug kernel's serial line: the monitor takes
// up the next packet, answers it, and never lets a byte that is not a
// packet change the debugged cog.
#include <gtest/gtest.h>

#include <random>

#include "tests/kernel/kernel_board.h"
#include "p8x32a/registers.h"

namespace owlet::sim::test {
namespace {

uint8_t Letter(char c) { return static_cast<uint8_t>(c | 0x80); }

struct Stray {
  const char* what;
  std::vector<uint8_t> bytes;
  size_t answer;  // bytes the monitor sends for them
};

TEST(KernelLine, StrayBytesChangeNothingAndTheNextPacketIsAnswered) {
  const Stray strays[] = {
      {"a lone packet start", {0x05}, 0},
      {"a packet cut after its letter", {0x05, Letter('d')}, 0},
      {"a packet cut after its low byte", {0x05, Letter('w'), 0x0C}, 0},
      {"a letter without bit 7", {0x05, 'w', 0x0C, 0x00}, 0},
      {"an unknown letter", {0x05, Letter('z'), 0x0C, 0x00}, 0},
      {"upper-case letters", {0x05, Letter('W'), 0x0C, 0x00, 0x05, Letter('B'), 0x0D, 0x00}, 0},
      {"raw bytes other than 0 and 1", {0x02, 0x7F, 0x80, 0xE4, 0xF7, 0xFF}, 0},
      {"a start taken afresh", {0x05, 0x05, Letter('i'), 0x00, 0x00}, 4},
  };
  for (const Stray& s : strays) {
    SCOPED_TRACE(s.what);
    KernelBoard k("classes.spin", 0x7000);
    const std::vector<uint32_t> before = k.Dump();
    ASSERT_EQ(before.size(), 512u);
    k.Send(s.bytes);
    EXPECT_EQ(k.Collect(30).bytes.size(), s.answer);  // a cut packet is forgotten meanwhile
    k.Command('i', 0);
    const Reply info = k.Await(4, 50);
    ASSERT_EQ(info.bytes.size(), 4u);
    EXPECT_EQ(LongAt(info.bytes, 0), 0x18u);
    const std::vector<uint32_t> after = k.Dump();
    ASSERT_EQ(after.size(), 512u);
    for (uint32_t a = 12; a < p8x32a::kFirstRegister; ++a) EXPECT_EQ(after[a], before[a]) << "long " << a;
  }
}

// Noise that holds no packet start and no stop byte, at home and while
// the code runs: nothing is written, the code runs on, and the kernel
// answers afterwards.
TEST(KernelLine, NoiseLeavesTheCodeAlone) {
  std::mt19937 random(18);
  std::vector<uint8_t> noise(600);
  for (uint8_t& b : noise) {
    do b = static_cast<uint8_t>(random());
    while (b == 0x05 || b <= 0x01);
  }
  KernelBoard k("classes.spin", 0x7000);
  const std::vector<uint32_t> before = k.Dump();
  ASSERT_EQ(before.size(), 512u);
  k.Send(noise);
  EXPECT_TRUE(k.Collect(100).bytes.empty());
  const std::vector<uint32_t> after = k.Dump();
  ASSERT_EQ(after.size(), 512u);
  for (uint32_t a = 12; a < p8x32a::kFirstRegister; ++a) EXPECT_EQ(after[a], before[a]) << "long " << a;

  k.Command('r', 19);
  k.Collect(20);
  k.Send(noise);
  const Reply running = k.Collect(300);
  ASSERT_GE(running.bytes.size(), 16u) << "pin reports go on";
  for (size_t i = 0; i + 8 <= running.bytes.size(); i += 8) EXPECT_EQ(running.bytes[i + 1], 0x00) << i;
  EXPECT_EQ(k.Debugged().Dira(), 1u << 16) << "the loop runs on";
  EXPECT_GE(k.Debugged().Pc(), 19u);
  EXPECT_LE(k.Debugged().Pc(), 24u);
  k.Send({0x00, 0x05, 'p' | 0x80, 0, 0});
  k.Collect(20);
  k.Command('i', 0);
  EXPECT_EQ(k.Await(4, 50).bytes.size(), 4u);
}

// The receiver at the clocks the kernel allows, while the code runs (the
// monitor looks at the line between its other work) and at home (it waits
// for the start bit): a p packet that starts at any moment of those looks is
// taken whole, and the answers come within the debugger's pauses.
TEST(KernelLine, TakesEveryByteAtTheClocksTheKernelAllows) {
  for (const ChipClock& c : kKernelClocks) {
    SCOPED_TRACE(c.hz);
    KernelBoard k(SourceText{StubbedSource(c.con, "start mov dira, #1\nloop jmp #loop\n")});
    ASSERT_EQ(k.ChipRef().ClockHz(), c.hz);
    const uint64_t bit = static_cast<uint64_t>(c.hz / 115'200);
    for (uint64_t phase = 0; phase < bit / 2; phase += bit / 24) {
      k.Command('r', 12);
      k.BoardRef().RunFor(k.MsClocks(1) + phase);
      ASSERT_EQ(k.Debugged().Dira(), 1u) << "running at phase " << phase;
      k.Command('p', 0);
      k.Collect(5);
      EXPECT_EQ(k.Debugged().Dira(), 0u) << "p not taken at phase " << phase;
      EXPECT_LE(k.Debugged().Pc(), 7u) << "in the stub";
    }
    k.Command('d', 0);
    const Reply dump = k.Collect(250);
    ASSERT_EQ(dump.bytes.size(), 2048u);
    EXPECT_LT(dump.lastMs, 215);
    EXPECT_EQ(LongAt(dump.bytes, 4 * 12), 0xA0FFEC01u);  // mov dira, #1
  }
}

// A line held low (a break, as when a board is plugged in) or a short low
// pulse (a glitch), then a packet a little later: the receiver is ready for
// its start bit whenever it comes.
TEST(KernelLine, TheNextPacketAfterABreakOrAGlitchIsAnswered) {
  struct Disturbance {
    const char* what;
    double lowUs;
  };
  const Disturbance disturbances[] = {
      {"a break of 20 ms", 20'000},
      {"a break of one frame", 87},
      {"a glitch of a microsecond", 1},
      {"a glitch of half a bit", 4.3},
      {"a glitch of two bits", 17.4},
  };
  const std::vector<uint8_t> info = {0x18, 0, 0, 0};
  for (const Disturbance& d : disturbances) {
    SCOPED_TRACE(d.what);
    KernelBoard k("classes.spin", 0x7000);
    const uint64_t low = k.MsClocks(d.lowUs / 1000);
    int answered = 0;
    for (int trial = 0; trial < 40; ++trial) {
      // The line comes up at a different moment of the monitor's loop each
      // time, and the packet follows from 0.2 ms to about 5 ms later.
      const auto odd = static_cast<uint64_t>(37 * trial);
      k.BoardRef().RunFor(k.MsClocks(1) + odd);
      k.HoldLow(low + odd);
      k.BoardRef().RunFor(low + odd + k.MsClocks(0.2 + 0.12 * trial));
      k.Command('i', 0);
      if (k.Await(4, 50).bytes == info) ++answered;
    }
    EXPECT_EQ(answered, 40);
  }
}

// A packet cut short, then another 5 ms later: the second is carried out
// alone, and the first one's bytes never make a command with it. Bytes of
// one packet a little apart are still one packet.
TEST(KernelLine, ACutPacketIsDroppedAndTheNextTakenAlone) {
  const std::vector<uint8_t> cuts[] = {
      {0x05},
      {0x05, Letter('r')},
      {0x05, Letter('r'), 0x05},  // with i's start: r at $0105
  };
  for (const std::vector<uint8_t>& cut : cuts) {
    SCOPED_TRACE(testing::PrintToString(cut));
    KernelBoard k("classes.spin", 0x7000);
    k.Send(cut);
    k.BoardRef().RunFor(k.MsClocks(5));
    k.Command('i', 0);
    const Reply info = k.Collect(50);
    EXPECT_EQ(info.bytes, (std::vector<uint8_t>{0x18, 0, 0, 0})) << "the info alone, no break report";
    EXPECT_LE(k.Debugged().Pc(), 7u) << "nothing ran: the cog waits in the stub";
    EXPECT_EQ(k.Dump().size(), 512u) << "and the kernel listens";
  }
  KernelBoard k("classes.spin", 0x7000);
  for (uint8_t b : {uint8_t{0x05}, Letter('s'), uint8_t{12}, uint8_t{0}}) {
    k.Send({b});
    k.BoardRef().RunFor(k.MsClocks(0.1));
  }
  const Reply step = k.Await(4, 50);
  ASSERT_EQ(step.bytes.size(), 4u) << "a step whose bytes came 0.1 ms apart";
  EXPECT_EQ(Decode(step.bytes[2] | step.bytes[3] << 8).address, 8u);
  EXPECT_EQ(k.Dump()[27], 6u) << "add a, #1 from 5";
}

// A dump asked for and more commands after it in one write: the monitor
// holds what comes while it dumps and carries it out afterwards. A burst
// larger than its buffer is refused from where the buffer ran full, with
// a report, and the monitor listens again once the line has been quiet.
TEST(KernelLine, ABurstWhileBusyIsCarriedOutOrRefusedVisibly) {
  struct Burst {
    int writes;
    bool refused;
  };
  for (const Burst& burst : {Burst{6, false}, Burst{200, true}}) {
    SCOPED_TRACE(burst.writes);
    KernelBoard k("classes.spin", 0x7000);
    const std::vector<uint32_t> before = k.Dump();
    ASSERT_EQ(before.size(), 512u);
    std::vector<uint8_t> bytes = {0x05, Letter('d'), 0, 0};
    for (int i = 0; i < burst.writes; ++i) {
      const auto value = static_cast<uint32_t>(0x1234'0000 + i);
      for (const auto& [letter, field] : {std::pair{'l', value & 0xFFFF}, {'h', value >> 16}, {'w', 40u + i}})
        bytes.insert(bytes.end(), {0x05, Letter(letter), static_cast<uint8_t>(field), static_cast<uint8_t>(field >> 8)});
    }
    k.Send(bytes);
    const Reply reply = k.Collect(400);
    ASSERT_GE(reply.bytes.size(), 2048u) << "the dump";
    const std::vector<uint8_t> after(reply.bytes.begin() + 2048, reply.bytes.end());
    const std::vector<uint8_t> refusal = {0x06, 0x52, 0x00, 0x00};
    EXPECT_EQ(after, burst.refused ? refusal : std::vector<uint8_t>{}) << "a refusal report, or nothing";
    const std::vector<uint32_t> cog = k.Dump();
    ASSERT_EQ(cog.size(), 512u) << "the kernel listens again";
    int done = 0;
    while (done < burst.writes && cog[40 + done] == 0x1234'0000u + done) ++done;
    for (int i = done; i < burst.writes; ++i) EXPECT_EQ(cog[40 + i], before[40 + i]) << "a write after a refused one, " << i;
    if (burst.refused) {
      EXPECT_GE(done, 6);
      EXPECT_LT(done, burst.writes);
    } else {
      EXPECT_EQ(done, burst.writes);
    }
  }
}

}  // namespace
}  // namespace owlet::sim::test
