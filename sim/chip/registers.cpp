// The special registers: live values for the read-only ones, the pins, and
// the counters, which simply add FRQ to PHS on every clock while their mode is
// not 0. PHS is accumulated lazily so the fetch loop never touches it.
#include "sim/chip/cog.h"

namespace owlet::sim {

namespace {
bool CounterOn(uint32_t ctr) { return ((ctr >> 26) & 0x1F) != 0; }
}  // namespace

uint32_t Cog::LivePhase(uint32_t phs, uint32_t ctr, uint32_t frq) const {
  if (!CounterOn(ctr)) return phs;
  return phs + frq * static_cast<uint32_t>(cycles_ - countersAt_);
}

void Cog::FoldCounters() {
  ram_[kPhsa] = LivePhase(ram_[kPhsa], ram_[kCtra], ram_[kFrqa]);
  ram_[kPhsb] = LivePhase(ram_[kPhsb], ram_[kCtrb], ram_[kFrqb]);
  countersAt_ = cycles_;
}

uint32_t Cog::ReadSpecial(uint32_t address) const {
  switch (address) {
    case kPar: return par_;
    case kCnt: return static_cast<uint32_t>(cycles_);
    case kIna: return Ina();
    case kInb: return 0;  // the P8X32A has no port B
    case kPhsa: return LivePhase(ram_[kPhsa], ram_[kCtra], ram_[kFrqa]);
    case kPhsb: return LivePhase(ram_[kPhsb], ram_[kCtrb], ram_[kFrqb]);
    default: return ram_[address];
  }
}

void Cog::WriteSpecial(uint32_t address, uint32_t value) {
  if (address >= kCtra && address <= kPhsb) FoldCounters();
  ram_[address] = value;
  if (address == kOuta || address == kDira) NotifyPins();
}

uint32_t Cog::Ina() const {
  uint32_t dir = ram_[kDira];
  return (ram_[kOuta] & dir) | (external_ & ~dir);
}

void Cog::SetExternalPins(uint32_t levels) {
  external_ = levels;
  NotifyPins();
}

void Cog::OnPinChange(PinListener listener, void* context) {
  pinListener_ = listener;
  pinContext_ = context;
  lastIna_ = Ina();
}

void Cog::NotifyPins() {
  uint32_t ina = Ina();
  if (ina == lastIna_) return;
  lastIna_ = ina;
  if (pinListener_) pinListener_(pinContext_, cycles_, ina);
}

bool Cog::PinsMatch() const {
  bool equal = (Ina() & waitOp_.s) == waitOp_.d;
  return wait_ == Wait::kPinsEqual ? equal : !equal;
}

}  // namespace owlet::sim
