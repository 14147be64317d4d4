// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/system/cosim/known_differences.h"

namespace owlet::cosim {
namespace {

// Keeps the differences expected between the Verilog and the virtual chip in a constant table and
// finds a program's entry by its name. A caller passes the name and gets the clock and the reason,
// or null. The whole text is compared, so a name here has to equal what the program's builder
// makes, such as the prefix and row text ProgramTable joins for its ROM rows. Each reason leads
// back to hub.v's bus_q, from which an unused instruction takes its result or Z.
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
    {"ROM tables run as code: a new cog on the font at $86E8", 20000,
     "the font's unused INSTR $06 at $016 (wz wr) writes hub.v's bus_q, the booter's first long MOV $006, CNT, "
     "into $013, which the cog then runs: $006 holds a CNT in the Verilog, 0 in the virtual chip"},
    {"ROM tables run as code: cog 2 on the sine table at $ECBC", 20000,
     "the sine table's unused INSTR $07 at $031 (wz wc wr) takes Z from hub.v's bus_q, nonzero in the Verilog, 0 "
     "in the virtual chip, so the NEGZ at $032 and the if_nz MOVS at $033 change $1BA and $160 differently"},
    {"ROM tables run as code: cog 0 restarting itself on the font at $8378", 20182,
     "the font's unused INSTR $04 at $0BB (wc wr) writes hub.v's bus_q, the booter's first long, into $012, which "
     "the WRBYTE at $168 stores: hub $0000 gets $F1 in the Verilog, 0 in the virtual chip"},
    {"random program, seed 11693", 28713,
     "cog 0's LOCKRET at $016, turned into a COGINIT by the MOVS at $012, restarts cog 2 with the random long "
     "$FFFFB2F2 on the ROM's sine table at $ECBC, whose unused INSTR $07 at $031 (wz wc wr) takes Z from hub.v's "
     "bus_q: the if_nz instructions after it run in the Verilog only, the flags part, and the NEGC at $03A leaves "
     "$000000BC in $12A in the Verilog, $FFFFFF44 in the virtual chip"},
    {"random program, seed 12143", 28048,
     "cog 2's COGSTOP at $033, turned into a COGINIT by the MOVS at $031, starts cog 4 with the random long "
     "$B6C21BAF on the ROM's font at $86E8, whose unused INSTR $06 at $016 (wz wr) writes hub.v's bus_q, a DJNZ, "
     "into $013: the cog loops on it in the Verilog only, and its WRBYTEs leave $BE at hub $0000"},
    {"random program, seed 21289", 24102,
     "cog 0's LOCKCLR at $029, turned into a COGINIT by the MOVS at $023, restarts cog 0 with the random long "
     "$00120DE0 on the ROM's font at $8378, whose unused INSTRs take their result and Z from hub.v's bus_q, so "
     "the if_c_and_nz WRWORD at $128 writes hub $0020 in the Verilog only"},
    {"random program, seed 40792", 27499,
     "cog 0's LOCKSET at $007, turned into a COGINIT by the MOVS at $005, starts cog 4 with the random long "
     "$895EC819 on the ROM's font at $B204, whose unused INSTR $06 at $086 (wz wr) writes hub.v's bus_q into $012: "
     "$00000002 in the Verilog, 0 in the virtual chip"},
};

}  // namespace

// Walks the table from its start and compares text, not pointers. A name that is off by one
// character, a digit of the seed or a space, gets null. The pointer returned leads into the
// constant table: the caller doesn't own it, and it stays valid for the whole run.
const KnownDifference* KnownDifferenceFor(const std::string& program) {
  // By reference: the address returned below has to be that of the table's entry. A copy would be
  // a loop variable that is gone after the return.
  for (const KnownDifference& known : kKnownDifferences)
    if (program == known.program) return &known;
  // Null means that no difference is expected. That is what the three booted images of
  // ProgramTable get, as no entry here has their names.
  return nullptr;
}

}  // namespace owlet::cosim
