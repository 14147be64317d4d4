// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/system/cosim/known_differences.h"

namespace owlet::cosim {
namespace {

const KnownDifference kKnownDifferences[] = {
    {"the unused instructions $04-$07 write what the hub's bus holds (bus_q, bus_c)", 17078,
     "an unused instruction writes hub.v's bus_q, the hub's output register, which holds a read of hub memory "
     "at the address the cog in the window presents, every clock; the virtual chip writes 0"},
    {"an unused INSTR with wz alone in the chip: Z from the booter's first long, which a stopped cog's request reads",
     8230,
     "a stopped cog's load request reads the ROM long at $F800 (the program's first, unscrambled) into hub.v's "
     "bus_q: the unused INSTR's Z is 0 in the Verilog, 1 in the virtual chip, so the if_nz MOV runs in the Verilog only"},
    {"random program, seed 9869", 30862,
     "a COGINIT of a random long (cog 2's COGSTOP or lock whose source a MOVS changed to #$072) restarts cog 0 on "
     "data that holds the unused INSTR $07 (at $079, wz wc): its Z "
     "comes from hub.v's bus_q, $00000007 in the Verilog, 0 in the virtual chip, so the if_nz MUXNC at $07D changes "
     "$17A in the Verilog only"},
};

}  // namespace

const KnownDifference* KnownDifferenceFor(const std::string& program) {
  for (const KnownDifference& known : kKnownDifferences)
    if (program == known.program) return &known;
  return nullptr;
}

}  // namespace owlet::cosim
