// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The debugger's conversation with the debug kernel, held with both chips at
// once: the PC's bytes go into P31 of the Verilog and of the virtual chip at the
// same clocks, one exchange after another, each as soon as the Verilog has
// answered the one before (as the debugger would, its fixed pauses cut
// short); what P30 sends, the pins and hub RAM are compared as it goes, and
// the first difference is found clock by clock.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/system/cosim/cosim.h"
#include "tests/system/cosim/cosim_program.h"
#include "tests/system/cosim/serial_tap.h"

namespace owlet::cosim {

// One step of the conversation.
struct Exchange {
  std::string what;           // its name in a report: "d", "r $00D"
  std::vector<uint8_t> send;  // what the PC sends
  size_t answerBytes = 0;     // what the kernel answers; with 0 the next
                              // exchange follows on the line at once
  double withinMs = 0;        // the answer is whole within this much of the
                              // chip's time after the PC's write
};

// The debugger's packet 0x05, letter | 0x80, the value's low and high byte,
// and the exchanges of its commands and raw bytes.
std::vector<uint8_t> Packet(char letter, uint32_t value);
Exchange Command(char letter, uint32_t value, size_t answerBytes = 0, double withinMs = 0);
Exchange Raw(uint8_t byte);

// The start of a conversation: the program image booted (its cog 0 program,
// hub RAM, external levels, and serialClockHz, the clock rate it runs at),
// the board's crystal, and the clock by which the kernel listens.
struct ConversationStart {
  CosimProgram boot;
  int64_t xinHz = 5'000'000;
  uint64_t listenAt = 0;
};

// What the Verilog sent in answer to an exchange.
struct Answer {
  uint64_t sent = 0;  // the clock of the PC's write
  std::vector<SerialByte> bytes;
};

struct ConversationResult {
  CosimResult cosim;            // the chips agree, or their first difference
  std::vector<Answer> answers;  // one for each exchange held
  std::string failure;          // an answer that did not come in time
  uint64_t clocks = 0;          // the clocks compared
};

// Holds the exchanges in order; stops at a difference between the chips or
// at an answer that does not come within its time.
ConversationResult Converse(const ConversationStart& start, const std::vector<Exchange>& exchanges,
                            uint64_t checkpointClocks = 65536);

}  // namespace owlet::cosim
