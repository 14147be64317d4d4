#include "sim/chip/cog.h"

#include <algorithm>

#include "sim/chip/instructions.h"

namespace owlet::sim {

namespace {
constexpr uint32_t kIBit = 1u << 22;
}  // namespace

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
  uint64_t start = cycles_ - 4;
  return static_cast<uint32_t>((2 * static_cast<uint64_t>(id_) - start) & 15);
}

// The condition field is indexed by 2*C + Z, which is exactly flags_.
inline void Cog::ExecuteWord(uint32_t instr) {
  if (!((instr >> (18 + flags_)) & 1)) {
    cycles_ += 4;
    return;
  }
  Op op;
  op.instr = instr;
  op.dAddr = (instr >> 9) & 0x1FF;
  op.d = ram_[op.dAddr];
  uint32_t src = instr & 0x1FF;
  op.s = (instr & kIBit) ? src : ReadSource(src);
  cycles_ += 4;
  kOpTable[instr >> 26](*this, op);
}

inline void Cog::Step() {
  uint32_t instr = ram_[pc_];
  pc_ = (pc_ + 1) & 0x1FF;
  ExecuteWord(instr);
}

void Cog::Execute(uint32_t instr, uint32_t address) {
  pc_ = (address + 1) & 0x1FF;
  stop_ = false;
  ExecuteWord(instr);
}

RunStop Cog::Run(uint64_t until) {
  if (halted_) {
    cycles_ = std::max(cycles_, until);
    return RunStop::kHalted;
  }
  if (wait_ != Wait::kNone && !ContinueWait(until)) return RunStop::kBudget;
  stop_ = false;
  while (cycles_ < until) {
    Step();
    if (stop_ || pc_ == 0) [[unlikely]] {
      stop_ = false;
      if (halted_) return RunStop::kHalted;
      if (wait_ != Wait::kNone && !ContinueWait(until)) return RunStop::kBudget;
      if (pc_ == 0) return RunStop::kKernel;
    }
  }
  return RunStop::kBudget;
}

// waitcnt compares CNT with D from the clock after it starts and ends five
// clocks after the match, so the shortest wait is 6 clocks.
void Cog::StartWaitCnt(const Op& op) {
  uint64_t start = cycles_ - 4;
  uint32_t delta = op.d - static_cast<uint32_t>(start) - 1;
  waitUntil_ = start + 6 + delta;
  waitOp_ = op;
  wait_ = Wait::kCnt;
  stop_ = true;
}

void Cog::StartWaitPins(const Op& op, bool equal) {
  waitOp_ = op;
  wait_ = equal ? Wait::kPinsEqual : Wait::kPinsNotEqual;
  cycles_ += 2;
  if (PinsMatch()) {
    wait_ = Wait::kNone;
    Finish(op, op.d, op.d == 0, C());
    return;
  }
  stop_ = true;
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
    Finish(waitOp_, r, r == 0, (sum >> 32) != 0);
    return true;
  }
  if (!PinsMatch()) {
    cycles_ = std::max(cycles_, until);
    return false;
  }
  wait_ = Wait::kNone;
  Finish(waitOp_, waitOp_.d, waitOp_.d == 0, C());
  return true;
}

}  // namespace owlet::sim
