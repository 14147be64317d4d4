// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chip/counter.h"

#include "p8x32a/counter_register.h"
#include "sim/chip/progression.h"

namespace owlet::sim {

namespace {

constexpr int kPllBits = 36;
constexpr uint64_t kPllMask = (uint64_t{1} << kPllBits) - 1;
constexpr uint64_t kPhsCarry = uint64_t{1} << 32;

// The clocks until the progression start + k * step first leaves the half
// of [0, 2^bits) that holds its current term (the output is its top bit).
uint64_t ClocksToTopBitChange(uint64_t start, uint64_t step, int bits) {
  const uint64_t half = uint64_t{1} << (bits - 1);
  bool high = start & half;
  uint64_t j = FirstTermIn(start + step, step, bits, high ? 0 : half, high ? half : 2 * half);
  return j == kNoTerm ? kNoTerm : j + 1;
}

using p8x32a::CtrAPin;
using p8x32a::CtrBPin;

// The mode's top bit: the LOGIC modes, which count on a function of A and B.
constexpr uint32_t kLogicModes = 0b10000;

}  // namespace

bool Counter::Trigger() const {
  uint32_t pick = Mode() & 15;
  if (Mode() & kLogicModes) return (pick >> dly_) & 1;  // the LOGIC modes
  bool a = dly_ & 1;
  switch (pick) {
    case 0: return false;
    case 8: case 9: return a;
    case 10: case 11: return dly_ == 1;  // rising edge
    case 12: case 13: return !a;
    case 14: case 15: return dly_ == 2;  // falling edge
    default: return true;  // PLL, NCO, DUTY
  }
}

uint32_t Counter::OutputMask() const {
  if (Mode() & kLogicModes) return 0;
  uint32_t pick = Mode() & 15;
  uint32_t a = 1u << CtrAPin(ctr_), b = 1u << CtrBPin(ctr_);
  switch (pick) {
    case 2: case 4: case 6: return a;
    case 3: case 5: case 7: return a | b;
    case 9: case 11: case 13: case 15: return b;
    default: return 0;
  }
}

uint32_t Counter::Outputs() const {
  if (Mode() & kLogicModes) return 0;
  uint32_t pick = Mode() & 15;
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
  return (outb ? 1u << CtrBPin(ctr_) : 0u) | (outa ? 1u << CtrAPin(ctr_) : 0u);
}

uint64_t Counter::ClocksToChange() const {
  if (Mode() & kLogicModes) return kNoTerm;
  const uint32_t low = static_cast<uint32_t>(phs_);
  switch (Mode() & 15) {
    case 2:
    case 3: {
      // The output is bit 35 - PLLDIV of an accumulator that adds 2 * FRQ a
      // clock; the bits above it do not matter.
      int bits = kPllBits - static_cast<int>(p8x32a::CtrPllDiv(ctr_));
      return ClocksToTopBitChange(pll_, 2 * uint64_t{frq_}, bits);
    }
    case 4:
    case 5: return ClocksToTopBitChange(low, frq_, 32);
    case 6:
    case 7: {
      // The output during the next clock is the carry of this clock's edge:
      // it is set when PHS stands at 2^32 - FRQ or above before the addition.
      bool carry = phs_ & kPhsCarry;
      uint64_t from = kPhsCarry - frq_;
      uint64_t j = FirstTermIn(low, frq_, 32, carry ? 0 : from, carry ? from : kPhsCarry);
      return j == kNoTerm ? kNoTerm : j + 1;
    }
    default: return kNoTerm;
  }
}

uint32_t Counter::DelayAfter(uint32_t pins) const {
  uint32_t a = (pins >> CtrAPin(ctr_)) & 1;
  uint32_t high = (Mode() & kLogicModes) ? (pins >> CtrBPin(ctr_)) & 1 : dly_ & 1;
  return (high << 1) | a;
}

// One PLL edge adds FRQ once; Step() adds it twice for the whole clock.
bool Counter::PllAfterHalf() const { return PllTap(PllRuns() ? (pll_ + frq_) & kPllMask : pll_); }

void Counter::Step(uint32_t pins) {
  if (Trigger()) phs_ = (phs_ & 0xFFFFFFFFu) + frq_;
  if (PllRuns()) pll_ = (pll_ + 2 * uint64_t{frq_}) & kPllMask;
  if (ReadsPins()) dly_ = DelayAfter(pins);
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
