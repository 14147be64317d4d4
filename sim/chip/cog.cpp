#include "sim/chip/cog.h"

#include <algorithm>

#include "sim/chip/instructions.h"

namespace owlet::sim {

void Cog::Start(uint32_t codeAddress, uint32_t par) {
  for (uint32_t i = 0; i < kCogRamLongs; ++i) ram_[i] = hub_.ReadLong(codeAddress + 4 * i);
  SetPar(par);
  ResetIo();
  pc_ = 0;
}

void Cog::ResetIo() {
  for (uint32_t r = kOuta; r <= kPhsb; ++r) ram_[r] = 0;
  countersAt_ = cycles_;
  wait_ = Wait::kNone;
  halted_ = false;
  NotifyPins();
}

uint32_t Cog::HubWait() const {
  uint64_t start = cycles_;
  return static_cast<uint32_t>((2 * static_cast<uint64_t>(id_) - start) & 15);
}

// The condition field is indexed by 2*C + Z, which is exactly flags_.
inline void Cog::ExecuteWord(uint32_t instr) {
  if ((instr >> (18 + flags_)) & 1) kDecodeTable[instr >> 22](*this, instr);
  cycles_ += 4;
}

void Cog::Commit(const Op& op, const Out& out) {
  WriteFlags(op.instr & (1u << 25), op.instr & (1u << 24), out.z, out.c);
  if ((op.instr & (1u << 23)) && out.write) WriteRegister(op.dAddr, out.r);
}

inline void Cog::Step() {
  uint32_t instr = ram_[pc_];
  pc_ = (pc_ + 1) & 0x1FF;
  ExecuteWord(instr);
}

void Cog::Execute(uint32_t instr, uint32_t address) {
  pc_ = (address + 1) & 0x1FF;
  ExecuteWord(instr);
}

// The fetch loop tests only the clock: whatever has to end the run early
// (a jump into the kernel, a wait, a stop) sets until_ to 0.
RunStop Cog::Run(uint64_t until) {
  if (halted_) {
    cycles_ = std::max(cycles_, until);
    return RunStop::kHalted;
  }
  for (;;) {
    if (wait_ != Wait::kNone && !ContinueWait(until)) return RunStop::kBudget;
    enteredKernel_ = false;
    until_ = until;
    while (cycles_ < until_) Step();
    if (enteredKernel_) return RunStop::kKernel;
    if (halted_) return RunStop::kHalted;
    if (wait_ == Wait::kNone) return RunStop::kBudget;
  }
}

// waitcnt compares CNT with D from the clock after it starts and ends five
// clocks after the match, so the shortest wait is 6 clocks.
Out Cog::StartWaitCnt(const Op& op) {
  uint64_t start = cycles_;
  uint32_t delta = op.d - static_cast<uint32_t>(start) - 1;
  waitUntil_ = start + 6 + delta;
  waitOp_ = op;
  wait_ = Wait::kCnt;
  Interrupt();
  return {op.d, Z(), C(), false};  // written when the wait is over
}

Out Cog::StartWaitPins(const Op& op, bool equal) {
  waitOp_ = op;
  wait_ = equal ? Wait::kPinsEqual : Wait::kPinsNotEqual;
  cycles_ += 2;
  if (PinsMatch()) {
    wait_ = Wait::kNone;
    return {op.d, op.d == 0, C()};
  }
  Interrupt();
  return {op.d, Z(), C(), false};  // written when the wait is over
}

bool Cog::ContinueWait(uint64_t until) {
  if (wait_ == Wait::kCnt) {
    if (waitUntil_ > until) {
      cycles_ = std::max(cycles_, until);
      return false;
    }
    cycles_ = waitUntil_;
    wait_ = Wait::kNone;
    uint64_t sum = uint64_t{waitOp_.d} + waitOp_.s;
    auto r = static_cast<uint32_t>(sum);
    Commit(waitOp_, {r, r == 0, (sum >> 32) != 0});
    return true;
  }
  if (!PinsMatch()) {
    cycles_ = std::max(cycles_, until);
    return false;
  }
  wait_ = Wait::kNone;
  Commit(waitOp_, {waitOp_.d, waitOp_.d == 0, C()});
  return true;
}

}  // namespace owlet::sim
