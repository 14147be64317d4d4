// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chip/video.h"

#include "sim/chip/machine.h"
#include "sim/chip/pin_bus.h"
#include "sim/chip/scheduler.h"

namespace owlet::sim {

namespace {

// The broadcast output's level by {carrier, composite}.
constexpr uint8_t kLevel[16] = {0, 0, 1, 1, 2, 2, 3, 3, 7, 6, 6, 5, 5, 4, 4, 3};

}  // namespace

// Ticks once per rise of the gated clock. A disabled generator holds the level low, so enabling it
// while the PLL output is high counts as a rise.
void Video::Half(bool pll, const VideoInputs& in) {
  bool level = Enabled(in.vcfg) && pll;
  if (level && !clock_) Tick(in);
  clock_ = level;
}

void Video::Edge(uint32_t vcfgBefore, bool pll, const VideoInputs& in) {
  if (Enabled(vcfgBefore)) {
    // With cap_ set once, snc_ goes 0, 1, 3, 2, 0 on successive edges. The edge that makes it 3
    // clears cap_, after the first stage has sampled it.
    bool rose = !(snc_ & 2) && (snc_ & 1);
    snc_ = static_cast<uint8_t>(((snc_ << 1) & 2) | (cap_ ? 1 : 0));
    if (rose) cap_ = false;
  }
  Half(pll, in);
}

void Video::Tick(const VideoInputs& in) {
  const uint32_t vid = in.vcfg, scl = in.vscl;
  // Counters reload on the tick that finds them at 1, so a frame length of 16 lasts 16 ticks and a
  // length of 0 wraps to 4096.
  const bool newSet = set_ == 1, newCnt = cnt_ == 1;
  const bool fourColour = (vid >> 28) & 1;
  // Everything below is computed from the state before the tick.
  const uint32_t colorx = colors_ >> ((((fourColour && (pixels_ & 2)) ? 2u : 0u) | (pixels_ & 1)) << 3);
  const uint32_t d3 = (discrete_ >> 3) & 1;
  const uint32_t colorphs = ((discrete_ >> 4) + phase_) & 15;
  const uint32_t lum = discrete_ & 7;
  const uint32_t up = d3 & (colorphs >> 3);
  // Adds 0 when d3 is clear, otherwise 1, or 7 when up is set, which is -1 modulo 8: a lum of 4
  // becomes 5 or 3.
  const uint32_t colormod = (lum + ((up << 2) | (up << 1) | d3)) & 7;

  if (newSet) cnts_ = static_cast<uint8_t>(scl >> 12);
  cnt_ = newSet ? static_cast<uint8_t>(scl >> 12) : newCnt ? cnts_ : static_cast<uint8_t>(cnt_ - 1);
  set_ = static_cast<uint16_t>((newSet ? scl : set_ - 1u) & 0xFFF);
  if (newSet) {
    pixels_ = in.pixel;
    colors_ = in.color;
  } else if (newCnt) {
    // The shift repeats the topmost pixel, two bits wide in four-colour mode, so a frame longer
    // than its pixels keeps showing the last one.
    pixels_ = fourColour ? (pixels_ & 0xC0000000u) | (pixels_ >> 2) : (pixels_ & 0x80000000u) | (pixels_ >> 1);
  }
  if (snc_ & 2) cap_ = false;
  else if (newSet) cap_ = true;
  discrete_ = static_cast<uint8_t>(colorx);
  phase_ = (phase_ + 1) & 15;
  baseband_ = static_cast<uint8_t>((up << 3) | (((vid >> 26) & 1) ? colormod : lum));
  composite_ = static_cast<uint8_t>(((vid >> 27) & 1) ? colormod : lum);
}

uint32_t Video::Outputs(const VideoInputs& in) const {
  const uint32_t vid = in.vcfg;
  if (!Enabled(vid)) return 0;
  uint32_t carrier = in.carrier ? 1 : 0;
  uint32_t aural = (in.aural >> ((vid >> 23) & 7)) & 1;
  uint32_t broadcast = ((carrier ^ aural) << 3) | kLevel[(carrier << 3) | composite_];
  uint32_t outp = !((vid >> 30) & 1) ? discrete_
                  : ((vid >> 29) & 1) ? (uint32_t{baseband_} << 4) | broadcast
                                      : (broadcast << 4) | baseband_;
  // The low byte of VCFG masks the eight outputs; a group field of 2 moves them to bits 16 to 23.
  return (outp & vid & 0xFF) << (((vid >> 9) & 3) * 8);
}

// The generator in the chip: its inputs, the PLL clock that steps it, and
// the WAITVID it ends.

namespace {

// VCFG's bit 30: the composite modes, whose broadcast output mixes in every
// cog's aural carrier (counter A's PLL).
bool Composite(uint32_t vcfg) { return (vcfg >> 30) & 1; }

VideoInputs VideoIn(const Machine& m, const Cog& cog, uint32_t vcfg) {
  VideoInputs in;
  in.vcfg = vcfg;
  in.vscl = cog.vscl;
  in.pixel = cog.video.s;
  in.color = cog.video.d;
  in.carrier = cog.CounterB().PllOut();
  if (Composite(vcfg))
    for (const Cog& other : m.cogs)
      if (other.CounterA().PllOut()) in.aural = static_cast<uint8_t>(in.aural | (1u << other.id));
  return in;
}

// The generator's inputs as the clk_cog edge `edge` left them: the S and D
// registers latched by then, every cog's PLL (for the aural carrier).
void VideoInputsAt(Machine& m, Cog& cog, uint64_t edge) {
  VideoState& v = cog.video;
  if (v.nextSdEdge <= edge) {
    v.s = v.nextS;
    v.d = v.nextD;
    v.nextSdEdge = kNever;
  }
  if (Composite(cog.vcfg))
    for (Cog& other : m.cogs) AdvanceCounters(m, other, edge + 1);
}

}  // namespace

uint32_t VideoOutputs(const Machine& m, const Cog& cog) {
  return cog.video.generator.Outputs(VideoIn(m, cog, cog.vcfg));
}

void SetVcfg(Machine& m, Cog& cog, uint32_t v, uint64_t edge) {
  const uint32_t before = cog.vcfg;
  cog.vcfg = v;
  if (!Video::Enabled(v) || cog.video.on) return;
  m.Report(NotReproduced::kVideoPicture);
  cog.video.on = true;
  cog.video.time = edge;
  cog.video.halfDone = true;  // it was off then
  cog.video.vcfgBefore = before;
  UpdateBusy(m, edge + 1);
}

void VideoHalf(Machine& m, Cog& cog) {
  VideoState& v = cog.video;
  if (v.halfDone) return;
  v.halfDone = true;
  VideoInputsAt(m, cog, v.time - 1);
  v.vcfgBefore = cog.vcfg;
  v.generator.Half(cog.ctr[0].PllAfterHalf(), VideoIn(m, cog, cog.vcfg));
}

// The generator at each clk_cog edge before `clock`, after the cog's writes
// at that edge: the S and D registers latched by then, counter A's PLL
// after the edge, and the ack that ends a WAITVID during the next clock.
void VideoUntil(Machine& m, Cog& cog, uint64_t clock) {
  VideoState& v = cog.video;
  while (v.on && v.time < clock) {
    VideoHalf(m, cog);
    const uint64_t edge = v.time;
    VideoInputsAt(m, cog, edge);
    v.generator.Edge(v.vcfgBefore, cog.ctr[0].PllOut(), VideoIn(m, cog, cog.vcfg));
    v.time = edge + 1;
    v.halfDone = false;
    Flight& f = cog.flight;
    if (f.step == Flight::Step::kVideo && m.KeyOf(cog) == kNoKey && v.generator.Ack()) {
      f.at = edge + 1;
      m.SetKey(cog, Key(edge + 1, kSample));
    }
    if (!Video::Enabled(cog.vcfg)) {
      v.on = false;
      UpdateBusy(m, edge + 1);
    }
  }
}

}  // namespace owlet::sim
