// The bodies that reach the hub or start a wait: too long to inline into
// every entry of the decode table.
#include "sim/chip/instructions.h"

namespace owlet::sim::ops {

namespace {

constexpr uint32_t kRBit = 1u << 23;

Out HubTransfer(Cog& cog, const Op& op, int size) {
  cog.AddCycles(4 + cog.HubWait());
  Hub& hub = cog.HubRef();
  if (op.instr & kRBit) {
    uint32_t r = size == 1 ? hub.ReadByte(op.s) : size == 2 ? hub.ReadWord(op.s) : hub.ReadLong(op.s);
    return {r, r == 0, cog.C()};
  }
  if (size == 1) hub.WriteByte(op.s, static_cast<uint8_t>(op.d));
  if (size == 2) hub.WriteWord(op.s, static_cast<uint16_t>(op.d));
  if (size == 4) hub.WriteLong(op.s, op.d);
  return {op.d, op.d == 0, cog.C(), false};
}

// coginit: D holds PAR (long address) in 31..18, the code (long address) in
// 17..4, "start a free cog" in bit 3 and the cog number in 2..0.
Out CogInit(Cog& cog, const Op& op) {
  Hub& hub = cog.HubRef();
  int id = static_cast<int>(op.d & 7);
  if (op.d & 8) id = hub.CogStartFree();
  if (id < 0) return {7, false, true};
  if (id == cog.Id()) cog.Start(((op.d >> 4) & 0x3FFF) << 2, ((op.d >> 18) & 0x3FFF) << 2);
  else hub.CogMark(id, true);
  return {static_cast<uint32_t>(id), id == 0, false};
}

Out CogStop(Cog& cog, const Op& op) {
  int id = static_cast<int>(op.d & 7);
  if (id == cog.Id()) cog.Halt();
  else cog.HubRef().CogMark(id, false);
  return {op.d & 7, id == 0, false};
}

}  // namespace

Out HubByte(Cog& cog, const Op& op) { return HubTransfer(cog, op, 1); }
Out HubWord(Cog& cog, const Op& op) { return HubTransfer(cog, op, 2); }
Out HubLong(Cog& cog, const Op& op) { return HubTransfer(cog, op, 4); }

Out HubOp(Cog& cog, const Op& op) {
  cog.AddCycles(4 + cog.HubWait());
  Hub& hub = cog.HubRef();
  uint32_t lock = op.d & 7;
  switch (op.s & 7) {
    case 0: return {op.d, op.d == 0, false};  // clkset: the simulated clock keeps its rate
    case 1: return {static_cast<uint32_t>(cog.Id()), cog.Id() == 0, false};
    case 2: return CogInit(cog, op);
    case 3: return CogStop(cog, op);
    case 4: {
      int id = hub.LockNew();
      uint32_t r = id < 0 ? 7u : static_cast<uint32_t>(id);
      return {r, r == 0, id < 0};
    }
    case 5:
      hub.LockReturn(static_cast<int>(lock));
      return {lock, lock == 0, false};
    case 6: return {lock, lock == 0, hub.LockSet(static_cast<int>(lock))};
    default: return {lock, lock == 0, hub.LockClear(static_cast<int>(lock))};
  }
}

Out Waitpeq(Cog& cog, const Op& op) { return cog.StartWaitPins(op, true); }
Out Waitpne(Cog& cog, const Op& op) { return cog.StartWaitPins(op, false); }
Out Waitcnt(Cog& cog, const Op& op) { return cog.StartWaitCnt(op); }

}  // namespace owlet::sim::ops
