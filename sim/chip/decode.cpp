#include "sim/chip/instructions.h"

namespace owlet::sim {

using namespace ops;

// INSTR 000100..000111 decode to nothing on the chip; they take 4 clocks.
const OpBody kOpTable[64] = {
    HubByte, HubWord, HubLong, HubOp,   Unused, Unused, Unused, Unused,
    Ror,     Rol,     Shr,     Shl,     Rcr,    Rcl,    Sar,    Rev,
    Mins,    Maxs,    Min,     Max,     Movs,   Movd,   Movi,   Jmpret,
    And,     Andn,    Or,      Xor,     Muxc,   Muxnc,  Muxz,   Muxnz,
    Add,     Sub,     Addabs,  Subabs,  Sumc,   Sumnc,  Sumz,   Sumnz,
    Mov,     Neg,     Abs,     Absneg,  Negc,   Negnc,  Negz,   Negnz,
    Cmps,    Cmpsx,   Addx,    Subx,    Adds,   Subs,   Addsx,  Subsx,
    Cmpsub,  Djnz,    Tjnz,    Tjz,     Waitpeq, Waitpne, Waitcnt, Waitvid,
};

}  // namespace owlet::sim
