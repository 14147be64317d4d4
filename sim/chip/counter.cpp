// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chip/counter.h"

namespace owlet::sim {

namespace {

constexpr uint64_t kPllMask = (uint64_t{1} << 36) - 1;

uint32_t APin(uint32_t ctr) { return ctr & 31; }
uint32_t BPin(uint32_t ctr) { return (ctr >> 9) & 31; }

}  // namespace

// dly_ still holds the samples taken at the previous edge. In the logic modes the low four mode
// bits are a truth table indexed by dly_: pick 8 (binary 1000) counts only when dly_ is 3, both
// pins high.
bool Counter::Trigger() const {
  uint32_t pick = (ctr_ >> 26) & 15;
  if (ctr_ & (1u << 30)) return (pick >> dly_) & 1;  // the LOGIC modes
  bool a = dly_ & 1;
  switch (pick) {
    case 0: return false;
    case 8: case 9: return a;
    // dly_ 1 means the latest APIN sample is high and the one before it low.
    case 10: case 11: return dly_ == 1;  // rising edge
    case 12: case 13: return !a;
    case 14: case 15: return dly_ == 2;  // falling edge
    default: return true;  // PLL, NCO, DUTY
  }
}

uint32_t Counter::OutputMask() const {
  if (ctr_ & (1u << 30)) return 0;
  uint32_t pick = (ctr_ >> 26) & 15;
  uint32_t a = 1u << APin(ctr_), b = 1u << BPin(ctr_);
  switch (pick) {
    case 2: case 4: case 6: return a;
    case 3: case 5: case 7: return a | b;
    case 9: case 11: case 13: case 15: return b;
    default: return 0;
  }
}

uint32_t Counter::Outputs() const {
  if (ctr_ & (1u << 30)) return 0;
  uint32_t pick = (ctr_ >> 26) & 15;
  bool outa = false, outb = false;
  switch (pick) {
    case 2: outa = Pll(); break;
    case 3: outa = Pll(); outb = !outa; break;
    case 4: outa = (phs_ >> 31) & 1; break;
    case 5: outa = (phs_ >> 31) & 1; outb = !outa; break;
    case 6: outa = (phs_ >> 32) & 1; break;
    case 7: outa = (phs_ >> 32) & 1; outb = !outa; break;
    case 9: case 11: case 13: case 15: outb = !(dly_ & 1); break;
    default: break;
  }
  return (outb ? 1u << BPin(ctr_) : 0u) | (outa ? 1u << APin(ctr_) : 0u);
}

// One PLL edge adds FRQ once; Step() adds it twice for the whole clock.
bool Counter::PllAfterHalf() const { return PllTap(PllRuns() ? (pll_ + frq_) & kPllMask : pll_); }

void Counter::Step(uint32_t pins) {
  // Masking drops the old carry, so bit 32 tells of this addition alone: 0xFFFFFFFF + 1 sets it,
  // the next + 1 clears it. Trigger() must run before dly_ is updated below.
  if (Trigger()) phs_ = (phs_ & 0xFFFFFFFFu) + frq_;
  if (PllRuns()) pll_ = (pll_ + 2 * uint64_t{frq_}) & kPllMask;
  if (ReadsPins()) {
    uint32_t a = (pins >> APin(ctr_)) & 1;
    // A detector mode shifts its previous APIN sample up to bit 1.
    uint32_t high = (ctr_ & (1u << 30)) ? (pins >> BPin(ctr_)) & 1 : dly_ & 1;
    dly_ = (high << 1) | a;
  }
}

void Counter::Advance(uint64_t clocks) {
  if (clocks == 0) return;
  if (Trigger()) {
    // All additions but the last are done modulo 2^32, and the last one apart, so that bit 32 ends
    // as the final clock's carry, as repeated Step() calls would leave it.
    auto before = static_cast<uint32_t>(phs_ + frq_ * (clocks - 1));
    phs_ = uint64_t{before} + frq_;
  }
  if (PllRuns()) pll_ = (pll_ + 2 * uint64_t{frq_} * clocks) & kPllMask;
}

}  // namespace owlet::sim
