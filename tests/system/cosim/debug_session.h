// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An example of examples/ as the debugger meets it in the chip: built with
// the debug kernel into a .binary by the project's image builder, booted as
// the ROM's booter leaves it, P28..P31 pulled up as on a board, and run on a
// 4 MHz crystal in place of its 5 MHz one: 64 MHz, the slowest clock at
// which the kernel keeps up with its line, so that a bit takes the fewest
// clocks.

#include <cstdint>
#include <string>

#include "tests/system/cosim/conversation.h"

namespace owlet::cosim {

struct DebugSession {
  ConversationStart start;   // the image booted; the kernel listens 2 ms on
  uint32_t codeAddress = 0;  // the code's hub address: the info reply

  // The long the debugged cog loads at a cog address: the source's code,
  // then what follows it in hub RAM (a RES long's first value).
  uint32_t Loaded(uint32_t address) const;
};

// Throws std::runtime_error for an example that cannot be read or built.
DebugSession ExampleSession(const std::string& path, uint32_t par);

}  // namespace owlet::cosim
