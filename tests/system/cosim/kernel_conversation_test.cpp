// SPDX-License-Identifier: GPL-3.0-or-later
// The debugger's conversation with the debug kernel (kernel/), held with the
// chip's own Verilog and with the virtual chip at once: an example built into a
// debug image by the project's image builder (debug_session.h), the
// debugger's command bytes into P31 at the same clocks, and what P30 sends
// (bytes and clocks), the pins and hub RAM compared. Short, since the
// Verilog runs about half a million clocks a second and a byte on the line
// takes 5 556 of them; scripts/cosim-conversation.sh holds a whole
// debugging session.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "p8x32a/kernel_protocol.h"
#include "tests/system/cosim/conversation.h"
#include "tests/system/cosim/debug_session.h"

namespace owlet::cosim {
namespace {

constexpr uint32_t kPar = 0x7000;        // the hub long the example writes
constexpr uint32_t kWrlongAddress = 16;  // wrlong sum, par
constexpr uint32_t kLoopAddress = 13;    // mov sum, #0

DebugSession DjnzLoop() { return ExampleSession(std::string(OWLET_EXAMPLES) + "/djnz_loop.spin", kPar); }

uint32_t LongAt(const std::vector<SerialByte>& bytes, size_t at) {
  return bytes[at].value | bytes[at + 1].value << 8 | bytes[at + 2].value << 16 |
         static_cast<uint32_t>(bytes[at + 3].value) << 24;
}

// A break report as a long: the tag, then the word with Z and C clear (the
// example writes no flags) and the return address.
uint32_t BreakReport(uint32_t returnAddress) {
  return p8x32a::kernel::kBreakReportTag | p8x32a::kernel::BreakWord(false, false, returnAddress) << 16;
}

std::string Report(const ConversationResult& r) {
  return "the chips differ from clock " + std::to_string(r.cosim.clock) + " on: " + r.cosim.difference;
}

// LoadProgram: the raw $01, the cog dump, the info request.
TEST(KernelConversation, LoadsTheProgramAsOnTheVerilog) {
  const DebugSession s = DjnzLoop();
  const ConversationResult r =
      Converse(s.start, {Raw(0x01), Command('d', 0, 2048, 250), Command('i', 0, 4, 50)});
  EXPECT_TRUE(r.cosim.agree) << Report(r);
  ASSERT_TRUE(r.failure.empty()) << r.failure;
  ASSERT_EQ(r.answers.size(), 3u);
  EXPECT_TRUE(r.answers[0].bytes.empty());

  const std::vector<SerialByte>& dump = r.answers[1].bytes;
  ASSERT_EQ(dump.size(), 2048u);
  for (uint32_t a : {0u, 1u, 2u, 4u, 5u, 6u, 7u, 11u})
    EXPECT_EQ(LongAt(dump, 4 * a), s.Loaded(a)) << "the stub's long " << a;
  EXPECT_NE(LongAt(dump, 4 * 8), 0u) << "the mailbox's address, set by the monitor";
  EXPECT_EQ(LongAt(dump, 4 * 10), LongAt(dump, 4 * 8) + 4) << "the data long after the mailbox";
  for (uint32_t a = 12; a <= 17; ++a) EXPECT_EQ(LongAt(dump, 4 * a), s.Loaded(a)) << "the code's long " << a;
  EXPECT_EQ(LongAt(dump, 4 * 0x1F0), kPar) << "PAR";

  ASSERT_EQ(r.answers[2].bytes.size(), 4u);
  EXPECT_EQ(LongAt(r.answers[2].bytes, 0), s.codeAddress) << "the info reply: the code's hub address";
}

// The debugger's steps after the load: a step, a breakpoint and a run to it,
// the replaced instruction executed in place of the breakpoint (a hub write
// from the stub's slot), the hub page it wrote, and a stop, after which the
// kernel answers again.
TEST(KernelConversation, StepsRunsToABreakpointAndStopsAsOnTheVerilog) {
  const DebugSession s = DjnzLoop();
  const uint32_t wrlong = s.Loaded(kWrlongAddress);
  const ConversationResult r = Converse(s.start, {
                                                     Raw(0x01),
                                                     Command('i', 0, 4, 50),
                                                     Command('s', 12, 4, 50),
                                                     Command('b', kWrlongAddress),
                                                     Command('r', kLoopAddress, 4, 50),
                                                     Command('l', wrlong & 0xFFFF),
                                                     Command('h', wrlong >> 16),
                                                     Command('e', kWrlongAddress, 4, 50),
                                                     Command('m', kPar, 512, 150),
                                                     Raw(0x00),
                                                     Command('p', 0),
                                                     Command('i', 0, 4, 50),
                                                 });
  EXPECT_TRUE(r.cosim.agree) << Report(r);
  ASSERT_TRUE(r.failure.empty()) << r.failure;
  ASSERT_EQ(r.answers.size(), 12u);
  EXPECT_EQ(LongAt(r.answers[1].bytes, 0), s.codeAddress);
  EXPECT_EQ(LongAt(r.answers[2].bytes, 0), BreakReport(8)) << "a step reports return address 8";
  EXPECT_EQ(LongAt(r.answers[4].bytes, 0), BreakReport(kWrlongAddress + 1)) << "the breakpoint traps";
  EXPECT_EQ(LongAt(r.answers[7].bytes, 0), BreakReport(8)) << "e reports return address 8";
  const std::vector<SerialByte>& page = r.answers[8].bytes;
  ASSERT_EQ(page.size(), 512u);
  EXPECT_EQ(LongAt(page, 0), 55u) << "10 + 9 + ... + 1, written by the wrlong that e executed";
  for (size_t k = 4; k < page.size(); ++k) EXPECT_EQ(page[k].value, 0) << k;
  EXPECT_EQ(LongAt(r.answers[11].bytes, 0), s.codeAddress) << "the kernel answers after the stop";
}

}  // namespace
}  // namespace owlet::cosim
