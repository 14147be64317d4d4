#include "sim/chip/instructions.h"

#include <bit>

namespace owlet::sim::ops {

namespace {

constexpr uint32_t kRBit = 1u << 23;

bool Parity(uint32_t v) { return std::popcount(v) & 1; }
bool Sign(uint32_t v) { return v >> 31; }
uint32_t Shift(const Op& op) { return op.s & 31; }
int32_t Signed(uint32_t v) { return static_cast<int32_t>(v); }

// True when the signed sum or difference does not fit in 32 bits.
bool Overflows(int64_t wide) { return wide != static_cast<int32_t>(wide); }

void Logic(Cog& cog, const Op& op, uint32_t r) { cog.Finish(op, r, r == 0, Parity(r)); }

void Mux(Cog& cog, const Op& op, bool bit) {
  uint32_t r = (op.d & ~op.s) | (bit ? op.s : 0);
  Logic(cog, op, r);
}

void AddSub(Cog& cog, const Op& op, bool subtract, bool useCarry) {
  uint64_t carryIn = useCarry && cog.C() ? 1 : 0;
  uint64_t d = op.d;
  uint64_t s = op.s;
  uint64_t wide = subtract ? d - s - carryIn : d + s + carryIn;
  uint32_t r = static_cast<uint32_t>(wide);
  bool carry = subtract ? d < s + carryIn : (wide >> 32) != 0;
  bool z = useCarry ? (cog.Z() && r == 0) : r == 0;
  cog.Finish(op, r, z, carry);
}

void AddSubSigned(Cog& cog, const Op& op, bool subtract, bool useCarry) {
  int64_t carryIn = useCarry && cog.C() ? 1 : 0;
  int64_t d = Signed(op.d);
  int64_t s = Signed(op.s);
  int64_t wide = subtract ? d - s - carryIn : d + s + carryIn;
  uint32_t r = static_cast<uint32_t>(wide);
  bool z = useCarry ? (cog.Z() && r == 0) : r == 0;
  cog.Finish(op, r, z, Overflows(wide));
}

// sumc and friends: subtract when the selecting flag is set.
void Sum(Cog& cog, const Op& op, bool subtract) { AddSubSigned(cog, op, subtract, false); }

void NegateIf(Cog& cog, const Op& op, bool negate) {
  uint32_t r = negate ? 0u - op.s : op.s;
  cog.Finish(op, r, r == 0, Sign(op.s));
}

uint32_t AbsOf(uint32_t v) { return Sign(v) ? 0u - v : v; }

void HubTransfer(Cog& cog, const Op& op, int size) {
  cog.AddCycles(4 + cog.HubWait());
  Hub& hub = cog.HubRef();
  if (op.instr & kRBit) {
    uint32_t r = size == 1 ? hub.ReadByte(op.s) : size == 2 ? hub.ReadWord(op.s) : hub.ReadLong(op.s);
    cog.Finish(op, r, r == 0, cog.C());
    return;
  }
  if (size == 1) hub.WriteByte(op.s, static_cast<uint8_t>(op.d));
  if (size == 2) hub.WriteWord(op.s, static_cast<uint16_t>(op.d));
  if (size == 4) hub.WriteLong(op.s, op.d);
  cog.Finish(op, op.d, op.d == 0, cog.C());
}

// coginit: D holds PAR (long address) in 31..18, the code (long address) in
// 17..4, "start a free cog" in bit 3 and the cog number in 2..0.
void CogInit(Cog& cog, const Op& op) {
  Hub& hub = cog.HubRef();
  int id = static_cast<int>(op.d & 7);
  if (op.d & 8) id = hub.CogStartFree();
  if (id < 0) {
    cog.Finish(op, 7, false, true);
    return;
  }
  cog.Finish(op, static_cast<uint32_t>(id), id == 0, false);
  if (id == cog.Id()) {
    cog.Start(((op.d >> 4) & 0x3FFF) << 2, ((op.d >> 18) & 0x3FFF) << 2);
  } else {
    hub.CogMark(id, true);
  }
}

}  // namespace

void HubByte(Cog& cog, const Op& op) { HubTransfer(cog, op, 1); }
void HubWord(Cog& cog, const Op& op) { HubTransfer(cog, op, 2); }
void HubLong(Cog& cog, const Op& op) { HubTransfer(cog, op, 4); }

void HubOp(Cog& cog, const Op& op) {
  cog.AddCycles(4 + cog.HubWait());
  Hub& hub = cog.HubRef();
  uint32_t lock = op.d & 7;
  switch (op.s & 7) {
    case 0:  // clkset: the simulated clock keeps its rate
      cog.Finish(op, op.d, op.d == 0, false);
      break;
    case 1:
      cog.Finish(op, static_cast<uint32_t>(cog.Id()), cog.Id() == 0, false);
      break;
    case 2:
      CogInit(cog, op);
      break;
    case 3:
      cog.Finish(op, op.d & 7, (op.d & 7) == 0, false);
      if (static_cast<int>(op.d & 7) == cog.Id()) cog.Halt();
      else hub.CogMark(static_cast<int>(op.d & 7), false);
      break;
    case 4: {
      int id = hub.LockNew();
      uint32_t r = id < 0 ? 7u : static_cast<uint32_t>(id);
      cog.Finish(op, r, r == 0, id < 0);
      break;
    }
    case 5:
      hub.LockReturn(static_cast<int>(lock));
      cog.Finish(op, lock, lock == 0, false);
      break;
    case 6:
      cog.Finish(op, lock, lock == 0, hub.LockSet(static_cast<int>(lock)));
      break;
    default:
      cog.Finish(op, lock, lock == 0, hub.LockClear(static_cast<int>(lock)));
      break;
  }
}

void Unused(Cog&, const Op&) {}

void Ror(Cog& cog, const Op& op) {
  uint32_t r = std::rotr(op.d, static_cast<int>(Shift(op)));
  cog.Finish(op, r, r == 0, op.d & 1);
}

void Rol(Cog& cog, const Op& op) {
  uint32_t r = std::rotl(op.d, static_cast<int>(Shift(op)));
  cog.Finish(op, r, r == 0, Sign(op.d));
}

void Shr(Cog& cog, const Op& op) {
  uint32_t r = op.d >> Shift(op);
  cog.Finish(op, r, r == 0, op.d & 1);
}

void Shl(Cog& cog, const Op& op) {
  uint32_t r = op.d << Shift(op);
  cog.Finish(op, r, r == 0, Sign(op.d));
}

void Rcr(Cog& cog, const Op& op) {
  uint32_t n = Shift(op);
  uint32_t fill = (n && cog.C()) ? ~0u << (32 - n) : 0;
  uint32_t r = (op.d >> n) | fill;
  cog.Finish(op, r, r == 0, op.d & 1);
}

void Rcl(Cog& cog, const Op& op) {
  uint32_t n = Shift(op);
  uint32_t fill = cog.C() ? (uint32_t{1} << n) - 1 : 0;
  uint32_t r = (op.d << n) | fill;
  cog.Finish(op, r, r == 0, Sign(op.d));
}

void Sar(Cog& cog, const Op& op) {
  uint32_t r = static_cast<uint32_t>(Signed(op.d) >> Shift(op));
  cog.Finish(op, r, r == 0, op.d & 1);
}

void Rev(Cog& cog, const Op& op) {
  uint32_t v = op.d;
  uint32_t reversed = 0;
  for (int i = 0; i < 32; ++i, v >>= 1) reversed = (reversed << 1) | (v & 1);
  uint32_t r = reversed >> Shift(op);
  cog.Finish(op, r, r == 0, op.d & 1);
}

void Mins(Cog& cog, const Op& op) {
  bool less = Signed(op.d) < Signed(op.s);
  cog.FinishIf(op, op.s, less, op.s == 0, less);
}

void Maxs(Cog& cog, const Op& op) {
  bool less = Signed(op.d) < Signed(op.s);
  cog.FinishIf(op, op.s, !less, op.s == 0, less);
}

void Min(Cog& cog, const Op& op) {
  bool less = op.d < op.s;
  cog.FinishIf(op, op.s, less, op.s == 0, less);
}

void Max(Cog& cog, const Op& op) {
  bool less = op.d < op.s;
  cog.FinishIf(op, op.s, !less, op.s == 0, less);
}

void Movs(Cog& cog, const Op& op) {
  uint32_t r = (op.d & ~0x1FFu) | (op.s & 0x1FF);
  cog.Finish(op, r, r == 0, op.d < op.s);
}

void Movd(Cog& cog, const Op& op) {
  uint32_t r = (op.d & ~(0x1FFu << 9)) | ((op.s & 0x1FF) << 9);
  cog.Finish(op, r, r == 0, op.d < op.s);
}

void Movi(Cog& cog, const Op& op) {
  uint32_t r = (op.d & ~(0x1FFu << 23)) | ((op.s & 0x1FF) << 23);
  cog.Finish(op, r, r == 0, op.d < op.s);
}

void Jmpret(Cog& cog, const Op& op) {
  uint32_t r = (op.d & ~0x1FFu) | cog.Pc();
  cog.Finish(op, r, r == 0, op.d < op.s);
  cog.Jump(op.s);
}

void And(Cog& cog, const Op& op) { Logic(cog, op, op.d & op.s); }
void Andn(Cog& cog, const Op& op) { Logic(cog, op, op.d & ~op.s); }
void Or(Cog& cog, const Op& op) { Logic(cog, op, op.d | op.s); }
void Xor(Cog& cog, const Op& op) { Logic(cog, op, op.d ^ op.s); }
void Muxc(Cog& cog, const Op& op) { Mux(cog, op, cog.C()); }
void Muxnc(Cog& cog, const Op& op) { Mux(cog, op, !cog.C()); }
void Muxz(Cog& cog, const Op& op) { Mux(cog, op, cog.Z()); }
void Muxnz(Cog& cog, const Op& op) { Mux(cog, op, !cog.Z()); }

void Add(Cog& cog, const Op& op) { AddSub(cog, op, false, false); }
void Sub(Cog& cog, const Op& op) { AddSub(cog, op, true, false); }
void Addx(Cog& cog, const Op& op) { AddSub(cog, op, false, true); }
void Subx(Cog& cog, const Op& op) { AddSub(cog, op, true, true); }
void Adds(Cog& cog, const Op& op) { AddSubSigned(cog, op, false, false); }
void Subs(Cog& cog, const Op& op) { AddSubSigned(cog, op, true, false); }
void Addsx(Cog& cog, const Op& op) { AddSubSigned(cog, op, false, true); }
void Subsx(Cog& cog, const Op& op) { AddSubSigned(cog, op, true, true); }

// addabs/subabs add or subtract the magnitude of S, which the chip does by
// subtracting or adding S itself as its sign decides; the carry is that of
// the 32-bit operation done.
void Addabs(Cog& cog, const Op& op) { AddSub(cog, op, Sign(op.s), false); }
void Subabs(Cog& cog, const Op& op) { AddSub(cog, op, !Sign(op.s), false); }

void Sumc(Cog& cog, const Op& op) { Sum(cog, op, cog.C()); }
void Sumnc(Cog& cog, const Op& op) { Sum(cog, op, !cog.C()); }
void Sumz(Cog& cog, const Op& op) { Sum(cog, op, cog.Z()); }
void Sumnz(Cog& cog, const Op& op) { Sum(cog, op, !cog.Z()); }

void Mov(Cog& cog, const Op& op) { cog.Finish(op, op.s, op.s == 0, Sign(op.s)); }
void Neg(Cog& cog, const Op& op) { NegateIf(cog, op, true); }

void Abs(Cog& cog, const Op& op) {
  uint32_t r = AbsOf(op.s);
  cog.Finish(op, r, r == 0, Sign(op.s));
}

void Absneg(Cog& cog, const Op& op) {
  uint32_t r = 0u - AbsOf(op.s);
  cog.Finish(op, r, r == 0, Sign(op.s));
}

void Negc(Cog& cog, const Op& op) { NegateIf(cog, op, cog.C()); }
void Negnc(Cog& cog, const Op& op) { NegateIf(cog, op, !cog.C()); }
void Negz(Cog& cog, const Op& op) { NegateIf(cog, op, cog.Z()); }
void Negnz(Cog& cog, const Op& op) { NegateIf(cog, op, !cog.Z()); }

void Cmps(Cog& cog, const Op& op) {
  uint32_t r = op.d - op.s;
  cog.Finish(op, r, r == 0, Signed(op.d) < Signed(op.s));
}

void Cmpsx(Cog& cog, const Op& op) {
  int64_t s = int64_t{Signed(op.s)} + (cog.C() ? 1 : 0);
  uint32_t r = static_cast<uint32_t>(int64_t{Signed(op.d)} - s);
  cog.Finish(op, r, cog.Z() && r == 0, Signed(op.d) < s);
}

void Cmpsub(Cog& cog, const Op& op) {
  bool fits = op.d >= op.s;
  uint32_t r = fits ? op.d - op.s : op.d;
  cog.FinishIf(op, r, fits, r == 0, fits);
}

void Djnz(Cog& cog, const Op& op) {
  uint32_t r = op.d - 1;
  cog.Finish(op, r, r == 0, op.d == 0);
  if (r != 0) cog.Jump(op.s);
  else cog.AddCycles(4);
}

void Tjnz(Cog& cog, const Op& op) {
  cog.Finish(op, op.d, op.d == 0, false);
  if (op.d != 0) cog.Jump(op.s);
  else cog.AddCycles(4);
}

void Tjz(Cog& cog, const Op& op) {
  cog.Finish(op, op.d, op.d == 0, false);
  if (op.d == 0) cog.Jump(op.s);
  else cog.AddCycles(4);
}

void Waitpeq(Cog& cog, const Op& op) { cog.StartWaitPins(op, true); }
void Waitpne(Cog& cog, const Op& op) { cog.StartWaitPins(op, false); }
void Waitcnt(Cog& cog, const Op& op) { cog.StartWaitCnt(op); }

// Without a video generator waitvid only costs its minimum time.
void Waitvid(Cog& cog, const Op& op) {
  cog.AddCycles(2);
  cog.Finish(op, op.d, op.d == 0, false);
}

}  // namespace owlet::sim::ops
