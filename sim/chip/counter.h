// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cog counter (CTRA or CTRB) as cog_ctr.v clocks it: CTR, FRQ, the 33-bit
// PHS whose top bit is the last addition's carry, the two-stage pin delay of
// the detector and logic modes, and the PLL's stand-in, a 36-bit
// accumulator that adds FRQ on each rising edge of clk_pll (twice a clock).
// The state is kept for one clock at a time: Step() is one rising edge of
// clk_cog; a counter whose inputs hold (it reads no pin, or its input delay
// already holds the pins' levels) is advanced many clocks at once.

#include <cstdint>

#include "p8x32a/counter_register.h"

namespace owlet::sim {

class Counter {
public:
  // CTR's mode field (bits 30..26) for the detectors with feedback.
  static constexpr uint32_t kPosFeedback = 0b01001;
  static constexpr uint32_t kNegFeedback = 0b01101;

  uint32_t Ctr() const { return ctr_; }
  uint32_t Frq() const { return frq_; }
  uint32_t Phs() const { return static_cast<uint32_t>(phs_); }
  uint32_t Mode() const { return p8x32a::CtrMode(ctr_); }

  // Detector and logic modes sample pins on every clock.
  bool ReadsPins() const { return Mode() >> 3; }
  // The POS and NEG detectors with feedback: the sigma-delta converter's
  // form, which reads an analog level.
  bool ReadsAnalog() const { return Mode() == kPosFeedback || Mode() == kNegFeedback; }
  // The pins this counter drives (before DIRA): APIN and/or BPIN.
  uint32_t OutputMask() const;
  // Its output levels during the current clock.
  uint32_t Outputs() const;

  // The clocks from now until its outputs change (1: they differ during the
  // next clock) while the pins it reads hold their levels; kNoTerm
  // (progression.h) when they never do. Only NCO, DUTY and the PLL change
  // their outputs on their own: a feedback mode's output follows its pins.
  uint64_t ClocksToChange() const;
  // Whether the pins' levels `pins` leave the input delay as it is, so that
  // stepping the counter over them only adds to PHS (Advance).
  bool Settled(uint32_t pins) const { return !ReadsPins() || dly_ == DelayAfter(pins); }

  // The PLL's output now (after a clock edge), and after the PLL clock's
  // next edge, half a clock later.
  bool PllOut() const { return Pll(); }
  bool PllAfterHalf() const;

  // One rising edge: the trigger, PHS and the pin delay by the current
  // registers, with the pins' levels of the clock that ends.
  void Step(uint32_t pins);
  // `clocks` edges of a counter that reads no pin, or one Settled on the
  // pins that hold over them.
  void Advance(uint64_t clocks);
  // A write at a rising edge (the edge itself is stepped first with the old
  // registers, as the Verilog does; a PHS write replaces that edge's sum).
  void SetCtr(uint32_t v) { ctr_ = v; }
  void SetFrq(uint32_t v) { frq_ = v; }
  void SetPhs(uint32_t v) { phs_ = v; }
  // COGINIT / cogstop: the Verilog clears CTR only.
  void ResetMode() { ctr_ = 0; }
  void Clear() { *this = Counter(); }

private:
  bool PllRuns() const { return Mode() >> 2 != 7 && (Mode() & 3) != 0; }
  bool Pll() const { return PllTap(pll_); }
  bool PllTap(uint64_t pll) const { return (pll >> (35 - p8x32a::CtrPllDiv(ctr_))) & 1; }
  bool Trigger() const;
  // The input delay after an edge that samples `pins`.
  uint32_t DelayAfter(uint32_t pins) const;

  uint32_t ctr_ = 0;
  uint32_t frq_ = 0;
  uint64_t phs_ = 0;  // 33 bits
  uint64_t pll_ = 0;  // 36 bits
  uint32_t dly_ = 0;  // bit 0: APIN delayed, bit 1: BPIN (logic) or APIN twice
};

}  // namespace owlet::sim
