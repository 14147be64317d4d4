// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cog's video generator as cog_vid.v clocks it: the frame and pixel
// counters, the pixel and colour shifters, the hand-off to WAITVID (cap and
// its two-stage synchroniser snc, whose first stage is the ack) and the
// discrete, baseband and broadcast outputs. Its clock is counter A's PLL
// output while VCFG enables it; its pixels and colours are the cog's S and D
// registers at the edge that starts a frame. No reset touches its counters.

#include <cstdint>

namespace owlet::sim {

struct Cog;
struct Machine;

// What the generator reads besides its own state, as it stands after a
// clock edge.
struct VideoInputs {
  uint32_t vcfg = 0, vscl = 0;
  uint32_t pixel = 0, color = 0;  // the cog's S and D registers
  bool carrier = false;           // counter B's PLL output
  uint8_t aural = 0;              // every cog's counter A PLL output
};

class Video {
public:
  static bool Enabled(uint32_t vcfg) { return (vcfg >> 29) & 3; }

  // The PLL clock's edge halfway through a clock, and the rising edge of
  // clk_cog (with the PLL clock's edge that comes with it): `pll` is counter
  // A's PLL output after that edge; each rise of it while VCFG enables the
  // generator is a video clock. At clk_cog's edge the synchroniser moves if
  // VCFG enabled the generator before the edge (`vcfgBefore`).
  void Half(bool pll, const VideoInputs& in);
  void Edge(uint32_t vcfgBefore, bool pll, const VideoInputs& in);
  // WAITVID goes on while this is low.
  bool Ack() const { return snc_ & 1; }
  // The 32 outputs before DIRA.
  uint32_t Outputs(const VideoInputs& in) const;

private:
  void Tick(const VideoInputs& in);

  bool clock_ = false;  // the video clock's level
  uint8_t cnts_ = 0, cnt_ = 0;
  uint16_t set_ = 0;  // 12 bits
  uint32_t pixels_ = 0, colors_ = 0;
  bool cap_ = false;
  uint8_t snc_ = 0;  // bit 0 the ack, bit 1 the stage that clears cap
  uint8_t discrete_ = 0;
  uint8_t phase_ = 0, baseband_ = 0, composite_ = 0;
};

// A cog's generator in the chip: stepped with the pins clock by clock while
// VCFG enables it; the cog then runs one instruction at a time, each handing
// its S and D registers (pixels and colours) to the generator at the edge
// that latches them.
struct VideoState {
  Video generator;
  bool on = false;
  uint64_t time = 0;        // the next clk_cog edge the generator steps
  bool halfDone = false;    // the PLL clock's edge half a clock before it
  uint32_t vcfgBefore = 0;  // VCFG during the clock before that edge
  uint32_t s = 0, d = 0;    // the S and D registers
  uint32_t nextS = 0, nextD = 0;
  uint64_t nextSdEdge = ~uint64_t{0};  // the edge that latches nextS and nextD
};

// VCFG written at `edge`.
void SetVcfg(Machine& m, Cog& cog, uint32_t v, uint64_t edge);
// The PLL clock's edge halfway through clock video.time (before that
// clock's writes).
void VideoHalf(Machine& m, Cog& cog);
// The generator's edges before `clock` (after their writes).
void VideoUntil(Machine& m, Cog& cog, uint64_t clock);
// Its outputs now, before DIRA.
uint32_t VideoOutputs(const Machine& m, const Cog& cog);

}  // namespace owlet::sim
