#pragma once
// The instruction bodies, one short function per operation. Each gets the
// decoded operands; the result and flags go through Cog::Finish so that the
// Z, C and R bits of the instruction decide what is written.

#include "sim/chip/cog.h"

namespace owlet::sim {

using OpBody = void (*)(Cog& cog, const Op& op);

// Indexed by the INSTR field (bits 31..26).
extern const OpBody kOpTable[64];

namespace ops {
void HubByte(Cog&, const Op&);
void HubWord(Cog&, const Op&);
void HubLong(Cog&, const Op&);
void HubOp(Cog&, const Op&);
void Unused(Cog&, const Op&);
void Ror(Cog&, const Op&);
void Rol(Cog&, const Op&);
void Shr(Cog&, const Op&);
void Shl(Cog&, const Op&);
void Rcr(Cog&, const Op&);
void Rcl(Cog&, const Op&);
void Sar(Cog&, const Op&);
void Rev(Cog&, const Op&);
void Mins(Cog&, const Op&);
void Maxs(Cog&, const Op&);
void Min(Cog&, const Op&);
void Max(Cog&, const Op&);
void Movs(Cog&, const Op&);
void Movd(Cog&, const Op&);
void Movi(Cog&, const Op&);
void Jmpret(Cog&, const Op&);
void And(Cog&, const Op&);
void Andn(Cog&, const Op&);
void Or(Cog&, const Op&);
void Xor(Cog&, const Op&);
void Muxc(Cog&, const Op&);
void Muxnc(Cog&, const Op&);
void Muxz(Cog&, const Op&);
void Muxnz(Cog&, const Op&);
void Add(Cog&, const Op&);
void Sub(Cog&, const Op&);
void Addabs(Cog&, const Op&);
void Subabs(Cog&, const Op&);
void Sumc(Cog&, const Op&);
void Sumnc(Cog&, const Op&);
void Sumz(Cog&, const Op&);
void Sumnz(Cog&, const Op&);
void Mov(Cog&, const Op&);
void Neg(Cog&, const Op&);
void Abs(Cog&, const Op&);
void Absneg(Cog&, const Op&);
void Negc(Cog&, const Op&);
void Negnc(Cog&, const Op&);
void Negz(Cog&, const Op&);
void Negnz(Cog&, const Op&);
void Cmps(Cog&, const Op&);
void Cmpsx(Cog&, const Op&);
void Addx(Cog&, const Op&);
void Subx(Cog&, const Op&);
void Adds(Cog&, const Op&);
void Subs(Cog&, const Op&);
void Addsx(Cog&, const Op&);
void Subsx(Cog&, const Op&);
void Cmpsub(Cog&, const Op&);
void Djnz(Cog&, const Op&);
void Tjnz(Cog&, const Op&);
void Tjz(Cog&, const Op&);
void Waitpeq(Cog&, const Op&);
void Waitpne(Cog&, const Op&);
void Waitcnt(Cog&, const Op&);
void Waitvid(Cog&, const Op&);
}  // namespace ops

}  // namespace owlet::sim
