#pragma once
// The instruction bodies, one short function per operation. A body gets the
// decoded operands and returns the result with its Z and C; whether they are
// written is decided by the instruction's Z, C and R bits in decode.cpp, so
// the compiler drops what an instruction does not write.

#include <bit>

#include "sim/chip/cog.h"

namespace owlet::sim {

using Body = Out (*)(Cog& cog, const Op& op);
using Handler = void (*)(Cog& cog, uint32_t instr);

// 1024 handlers, indexed by bits 31..22 of the instruction: INSTR, Z, C, R
// and I (decode.cpp).
extern const Handler* const kDecodeTable;

namespace ops {

inline bool Parity(uint32_t v) { return std::popcount(v) & 1; }
inline bool Sign(uint32_t v) { return v >> 31; }
inline uint32_t Shift(const Op& op) { return op.s & 31; }
inline int32_t Signed(uint32_t v) { return static_cast<int32_t>(v); }
inline uint32_t AbsOf(uint32_t v) { return Sign(v) ? 0u - v : v; }
// True when the signed sum or difference does not fit in 32 bits.
inline bool Overflows(int64_t wide) { return wide != static_cast<int32_t>(wide); }

inline Out Logic(uint32_t r) { return {r, r == 0, Parity(r)}; }
inline Out Mux(const Op& op, bool bit) { return Logic((op.d & ~op.s) | (bit ? op.s : 0)); }

inline Out AddSub(const Op& op, bool subtract, bool carryIn, bool extended, bool zIn) {
  uint64_t d = op.d;
  uint64_t s = op.s;
  uint64_t ci = carryIn ? 1 : 0;
  uint64_t wide = subtract ? d - s - ci : d + s + ci;
  auto r = static_cast<uint32_t>(wide);
  bool carry = subtract ? d < s + ci : (wide >> 32) != 0;
  return {r, extended ? (zIn && r == 0) : r == 0, carry};
}

inline Out AddSubSigned(const Op& op, bool subtract, bool carryIn, bool extended, bool zIn) {
  int64_t d = Signed(op.d);
  int64_t s = Signed(op.s);
  int64_t ci = carryIn ? 1 : 0;
  int64_t wide = subtract ? d - s - ci : d + s + ci;
  auto r = static_cast<uint32_t>(wide);
  return {r, extended ? (zIn && r == 0) : r == 0, Overflows(wide)};
}

inline Out NegateIf(const Op& op, bool negate) {
  uint32_t r = negate ? 0u - op.s : op.s;
  return {r, r == 0, Sign(op.s)};
}

inline Out Branch(Cog& cog, uint32_t r, bool z, bool c, bool jump, uint32_t target) {
  if (jump) cog.Jump(target);
  else cog.AddCycles(4);  // a branch not taken costs 8
  return {r, z, c};
}

Out HubByte(Cog&, const Op&);
Out HubWord(Cog&, const Op&);
Out HubLong(Cog&, const Op&);
Out HubOp(Cog&, const Op&);
Out Waitpeq(Cog&, const Op&);
Out Waitpne(Cog&, const Op&);
Out Waitcnt(Cog&, const Op&);

inline Out Unused(Cog&, const Op& op) { return {op.d, false, false, false}; }

inline Out Ror(Cog&, const Op& op) {
  uint32_t r = std::rotr(op.d, static_cast<int>(Shift(op)));
  return {r, r == 0, static_cast<bool>(op.d & 1)};
}
inline Out Rol(Cog&, const Op& op) {
  uint32_t r = std::rotl(op.d, static_cast<int>(Shift(op)));
  return {r, r == 0, Sign(op.d)};
}
inline Out Shr(Cog&, const Op& op) {
  uint32_t r = op.d >> Shift(op);
  return {r, r == 0, static_cast<bool>(op.d & 1)};
}
inline Out Shl(Cog&, const Op& op) {
  uint32_t r = op.d << Shift(op);
  return {r, r == 0, Sign(op.d)};
}
inline Out Rcr(Cog& cog, const Op& op) {
  uint32_t n = Shift(op);
  uint32_t fill = (n && cog.C()) ? ~0u << (32 - n) : 0;
  uint32_t r = (op.d >> n) | fill;
  return {r, r == 0, static_cast<bool>(op.d & 1)};
}
inline Out Rcl(Cog& cog, const Op& op) {
  uint32_t n = Shift(op);
  uint32_t fill = cog.C() ? (uint32_t{1} << n) - 1 : 0;
  uint32_t r = (op.d << n) | fill;
  return {r, r == 0, Sign(op.d)};
}
inline Out Sar(Cog&, const Op& op) {
  auto r = static_cast<uint32_t>(Signed(op.d) >> Shift(op));
  return {r, r == 0, static_cast<bool>(op.d & 1)};
}
inline Out Rev(Cog&, const Op& op) {
  uint32_t v = op.d;
  uint32_t reversed = 0;
  for (int i = 0; i < 32; ++i, v >>= 1) reversed = (reversed << 1) | (v & 1);
  uint32_t r = reversed >> Shift(op);
  return {r, r == 0, static_cast<bool>(op.d & 1)};
}

// min/max and their signed forms write S only when the limit applies; Z
// tells whether S is 0, written or not.
inline Out Mins(Cog&, const Op& op) {
  bool less = Signed(op.d) < Signed(op.s);
  return {op.s, op.s == 0, less, less};
}
inline Out Maxs(Cog&, const Op& op) {
  bool less = Signed(op.d) < Signed(op.s);
  return {op.s, op.s == 0, less, !less};
}
inline Out Min(Cog&, const Op& op) {
  bool less = op.d < op.s;
  return {op.s, op.s == 0, less, less};
}
inline Out Max(Cog&, const Op& op) {
  bool less = op.d < op.s;
  return {op.s, op.s == 0, less, !less};
}

inline Out Movs(Cog&, const Op& op) {
  uint32_t r = (op.d & ~0x1FFu) | (op.s & 0x1FF);
  return {r, r == 0, op.d < op.s};
}
inline Out Movd(Cog&, const Op& op) {
  uint32_t r = (op.d & ~(0x1FFu << 9)) | ((op.s & 0x1FF) << 9);
  return {r, r == 0, op.d < op.s};
}
inline Out Movi(Cog&, const Op& op) {
  uint32_t r = (op.d & ~(0x1FFu << 23)) | ((op.s & 0x1FF) << 23);
  return {r, r == 0, op.d < op.s};
}
inline Out Jmpret(Cog& cog, const Op& op) {
  uint32_t r = (op.d & ~0x1FFu) | cog.Pc();
  cog.Jump(op.s);
  return {r, r == 0, op.d < op.s};
}

inline Out And(Cog&, const Op& op) { return Logic(op.d & op.s); }
inline Out Andn(Cog&, const Op& op) { return Logic(op.d & ~op.s); }
inline Out Or(Cog&, const Op& op) { return Logic(op.d | op.s); }
inline Out Xor(Cog&, const Op& op) { return Logic(op.d ^ op.s); }
inline Out Muxc(Cog& cog, const Op& op) { return Mux(op, cog.C()); }
inline Out Muxnc(Cog& cog, const Op& op) { return Mux(op, !cog.C()); }
inline Out Muxz(Cog& cog, const Op& op) { return Mux(op, cog.Z()); }
inline Out Muxnz(Cog& cog, const Op& op) { return Mux(op, !cog.Z()); }

inline Out Add(Cog&, const Op& op) { return AddSub(op, false, false, false, false); }
inline Out Sub(Cog&, const Op& op) { return AddSub(op, true, false, false, false); }
inline Out Addx(Cog& cog, const Op& op) { return AddSub(op, false, cog.C(), true, cog.Z()); }
inline Out Subx(Cog& cog, const Op& op) { return AddSub(op, true, cog.C(), true, cog.Z()); }
inline Out Adds(Cog&, const Op& op) { return AddSubSigned(op, false, false, false, false); }
inline Out Subs(Cog&, const Op& op) { return AddSubSigned(op, true, false, false, false); }
inline Out Addsx(Cog& cog, const Op& op) { return AddSubSigned(op, false, cog.C(), true, cog.Z()); }
inline Out Subsx(Cog& cog, const Op& op) { return AddSubSigned(op, true, cog.C(), true, cog.Z()); }

// addabs/subabs add or subtract the magnitude of S, which the chip does by
// subtracting or adding S itself as its sign decides; the carry is that of
// the 32-bit operation done.
inline Out Addabs(Cog&, const Op& op) { return AddSub(op, Sign(op.s), false, false, false); }
inline Out Subabs(Cog&, const Op& op) { return AddSub(op, !Sign(op.s), false, false, false); }

// sumc and friends subtract when their flag is set, else add.
inline Out Sumc(Cog& cog, const Op& op) { return AddSubSigned(op, cog.C(), false, false, false); }
inline Out Sumnc(Cog& cog, const Op& op) { return AddSubSigned(op, !cog.C(), false, false, false); }
inline Out Sumz(Cog& cog, const Op& op) { return AddSubSigned(op, cog.Z(), false, false, false); }
inline Out Sumnz(Cog& cog, const Op& op) { return AddSubSigned(op, !cog.Z(), false, false, false); }

inline Out Mov(Cog&, const Op& op) { return {op.s, op.s == 0, Sign(op.s)}; }
inline Out Neg(Cog&, const Op& op) { return NegateIf(op, true); }
inline Out Abs(Cog&, const Op& op) {
  uint32_t r = AbsOf(op.s);
  return {r, r == 0, Sign(op.s)};
}
inline Out Absneg(Cog&, const Op& op) {
  uint32_t r = 0u - AbsOf(op.s);
  return {r, r == 0, Sign(op.s)};
}
inline Out Negc(Cog& cog, const Op& op) { return NegateIf(op, cog.C()); }
inline Out Negnc(Cog& cog, const Op& op) { return NegateIf(op, !cog.C()); }
inline Out Negz(Cog& cog, const Op& op) { return NegateIf(op, cog.Z()); }
inline Out Negnz(Cog& cog, const Op& op) { return NegateIf(op, !cog.Z()); }

inline Out Cmps(Cog&, const Op& op) {
  uint32_t r = op.d - op.s;
  return {r, r == 0, Signed(op.d) < Signed(op.s)};
}
inline Out Cmpsx(Cog& cog, const Op& op) {
  int64_t s = int64_t{Signed(op.s)} + (cog.C() ? 1 : 0);
  auto r = static_cast<uint32_t>(int64_t{Signed(op.d)} - s);
  return {r, cog.Z() && r == 0, Signed(op.d) < s};
}
// cmpsub subtracts only when S fits into D.
inline Out Cmpsub(Cog&, const Op& op) {
  bool fits = op.d >= op.s;
  uint32_t r = fits ? op.d - op.s : op.d;
  return {r, r == 0, fits, fits};
}

inline Out Djnz(Cog& cog, const Op& op) {
  uint32_t r = op.d - 1;
  return Branch(cog, r, r == 0, op.d == 0, r != 0, op.s);
}
inline Out Tjnz(Cog& cog, const Op& op) { return Branch(cog, op.d, op.d == 0, false, op.d != 0, op.s); }
inline Out Tjz(Cog& cog, const Op& op) { return Branch(cog, op.d, op.d == 0, false, op.d == 0, op.s); }

// Without a video generator waitvid only costs its minimum time.
inline Out Waitvid(Cog& cog, const Op& op) {
  cog.AddCycles(2);
  return {op.d, op.d == 0, false};
}

}  // namespace ops

// Indexed by the INSTR field (bits 31..26). INSTR 000100..000111 decode to
// nothing on the chip; they take 4 clocks.
inline constexpr Body kBodies[64] = {
    ops::HubByte, ops::HubWord, ops::HubLong, ops::HubOp, ops::Unused, ops::Unused, ops::Unused, ops::Unused,
    ops::Ror, ops::Rol, ops::Shr, ops::Shl, ops::Rcr, ops::Rcl, ops::Sar, ops::Rev,
    ops::Mins, ops::Maxs, ops::Min, ops::Max, ops::Movs, ops::Movd, ops::Movi, ops::Jmpret,
    ops::And, ops::Andn, ops::Or, ops::Xor, ops::Muxc, ops::Muxnc, ops::Muxz, ops::Muxnz,
    ops::Add, ops::Sub, ops::Addabs, ops::Subabs, ops::Sumc, ops::Sumnc, ops::Sumz, ops::Sumnz,
    ops::Mov, ops::Neg, ops::Abs, ops::Absneg, ops::Negc, ops::Negnc, ops::Negz, ops::Negnz,
    ops::Cmps, ops::Cmpsx, ops::Addx, ops::Subx, ops::Adds, ops::Subs, ops::Addsx, ops::Subsx,
    ops::Cmpsub, ops::Djnz, ops::Tjnz, ops::Tjz, ops::Waitpeq, ops::Waitpne, ops::Waitcnt, ops::Waitvid,
};

}  // namespace owlet::sim
