// SPDX-License-Identifier: GPL-3.0-or-later
// The 32 pins: each the OR of the outputs of the cogs whose DIRA drives it,
// else the outside's level. While no counter drives or reads a pin, the pins
// change only at a cog's write or a device's act; otherwise the counters
// that do and the pins are stepped together, clock by clock where something
// changes and over a stretch at once where nothing can (QuietUntil).
#include <algorithm>

#include "sim/chip/cog_run.h"
#include "sim/chip/progression.h"

namespace owlet::sim {

VideoInputs CogRun::VideoIn(const Chip& chip, const Cog& cog, uint32_t vcfg) {
  VideoInputs in;
  in.vcfg = vcfg;
  in.vscl = cog.vscl_;
  in.pixel = cog.vs_;
  in.color = cog.vd_;
  in.carrier = cog.CounterB().PllOut();
  if ((vcfg >> 30) & 1)
    for (int id = 0; id < kCogCount; ++id)
      if (chip.CogAt(id).CounterA().PllOut()) in.aural = static_cast<uint8_t>(in.aural | (1u << id));
  return in;
}

uint32_t CogRun::Drive(const Chip& chip, const Cog& cog) {
  uint32_t out = cog.outa_;
  for (size_t k = 0; k < 2; ++k)
    if (cog.ctrBusy_[k]) out |= cog.ctr_[k].Outputs();
  if (cog.videoOn_) [[unlikely]] out |= VideoOutputs(chip, cog);
  return out & cog.dira_;
}

uint32_t CogRun::PinsNow(const Chip& chip) {
  uint32_t out = 0, dir = 0;
  for (const auto& cog : chip.cogs_) {
    if (!cog->Running()) continue;
    out |= Drive(chip, *cog);
    dir |= cog->dira_;
  }
  return out | (chip.external_ & ~dir);
}

uint32_t CogRun::VideoOutputs(const Chip& chip, const Cog& cog) {
  return cog.video_.Outputs(VideoIn(chip, cog, cog.vcfg_));
}

void CogRun::SetVcfg(Chip& chip, Cog& cog, uint32_t v, uint64_t edge) {
  uint32_t before = cog.vcfg_;
  cog.vcfg_ = v;
  if (!Video::Enabled(v) || cog.videoOn_) return;
  chip.Report(NotReproduced::kVideoPicture);
  cog.videoOn_ = true;
  cog.videoTime_ = edge;
  cog.videoHalfDone_ = true;  // it was off then
  cog.videoVcfg_ = before;
  UpdateBusy(chip, edge + 1);
}

// The generator's inputs as the clk_cog edge `edge` left them: the S and D
// registers latched by then, every cog's PLL (for the aural carrier).
void CogRun::VideoInputsAt(Chip& chip, Cog& cog, uint64_t edge) {
  if (cog.nextSdEdge_ <= edge) {
    cog.vs_ = cog.nextS_;
    cog.vd_ = cog.nextD_;
    cog.nextSdEdge_ = kNever;
  }
  if ((cog.vcfg_ >> 30) & 1)
    for (auto& other : chip.cogs_) AdvanceCounters(chip, *other, edge + 1);
}

void CogRun::VideoHalf(Chip& chip, Cog& cog) {
  if (cog.videoHalfDone_) return;
  cog.videoHalfDone_ = true;
  VideoInputsAt(chip, cog, cog.videoTime_ - 1);
  cog.videoVcfg_ = cog.vcfg_;
  cog.video_.Half(cog.ctr_[0].PllAfterHalf(), VideoIn(chip, cog, cog.vcfg_));
}

// The generator at each clk_cog edge before `clock`, after the cog's writes
// at that edge: the S and D registers latched by then, counter A's PLL
// after the edge, and the ack that ends a WAITVID during the next clock.
void CogRun::VideoUntil(Chip& chip, Cog& cog, uint64_t clock) {
  while (cog.videoOn_ && cog.videoTime_ < clock) {
    VideoHalf(chip, cog);
    uint64_t edge = cog.videoTime_;
    VideoInputsAt(chip, cog, edge);
    cog.video_.Edge(cog.videoVcfg_, cog.ctr_[0].PllOut(), VideoIn(chip, cog, cog.vcfg_));
    cog.videoTime_ = edge + 1;
    cog.videoHalfDone_ = false;
    Flight& f = cog.flight_;
    if (f.step == Flight::Step::kVideo && cog.key_ == kNoKey && cog.video_.Ack()) {
      f.at = edge + 1;
      cog.key_ = Key(edge + 1, kSample);
    }
    if (!Video::Enabled(cog.vcfg_)) {
      cog.videoOn_ = false;
      UpdateBusy(chip, edge + 1);
    }
  }
}

void CogRun::PinsChanged(Chip& chip, uint64_t fromClock) {
  Chip::Internals& engine = *chip.engine_;
  engine.quietUntil = 0;  // the counters that read pins look again
  uint32_t pins = PinsNow(chip);
  if (pins != engine.lastPins) {
    uint32_t changed = pins ^ engine.lastPins;
    engine.lastPins = pins;
    if (changed & engine.watched) {
      for (PinDevice* device : engine.devices)
        if (device->Watched() & changed) device->OnPins(fromClock, pins);
      chip.Reschedule();  // what a device heard may move its next act
    }
  }
  for (auto& cog : chip.cogs_) {
    if (cog->flight_.step == Flight::Step::kPins && cog->key_ == kNoKey) {
      cog->flight_.at = fromClock;
      cog->key_ = Key(fromClock, kSample);
    }
  }
}

// A counter that works on no pin comes to `clock` at once; one that does
// comes as far as the pins have (devicesAt), over the quiet stretch that
// AdvanceDevices left it behind in.
void CogRun::AdvanceCounters(Chip& chip, Cog& cog, uint64_t clock) {
  for (size_t k = 0; k < 2; ++k) {
    uint64_t to = cog.ctrBusy_[k] ? std::min(clock, chip.engine_->devicesAt) : clock;
    if (to <= cog.ctrTime_[k]) continue;
    cog.ctr_[k].Advance(to - cog.ctrTime_[k]);
    cog.ctrTime_[k] = to;
  }
}

// The first clock after `t` at which the counters that work on pins could
// change the pins or themselves otherwise than by adding to PHS, while the
// pins hold `pins`: t itself while a video generator runs or a counter's
// input delay has yet to take in the pins.
uint64_t CogRun::QuietUntil(const Chip& chip, uint64_t t, uint32_t pins) {
  uint64_t quiet = kNever;
  for (const auto& cog : chip.cogs_) {
    if (cog->videoOn_) return t;
    for (size_t k = 0; k < 2; ++k) {
      if (!cog->ctrBusy_[k]) continue;
      const Counter& ctr = cog->ctr_[k];
      // A counter that joined later is stepped from its own clock on.
      if (cog->ctrTime_[k] != t) {
        quiet = std::min(quiet, std::max(cog->ctrTime_[k], t));
        continue;
      }
      if (!ctr.Settled(pins)) return t;
      uint64_t change = ctr.ClocksToChange();
      if (change != kNoTerm) quiet = std::min(quiet, t + change);
    }
  }
  return quiet;
}

bool CogRun::AdvanceDevices(Chip& chip, uint64_t clock, bool edgeDone) {
  Chip::Internals& engine = *chip.engine_;
  if (!engine.busy) {
    if (clock > engine.devicesAt) engine.devicesAt = clock;
    return true;
  }
  while (engine.devicesAt < clock) {
    const uint64_t t = engine.devicesAt;
    if (t < engine.quietUntil) {
      // Up to quietUntil the counters change neither the pins nor what a
      // pin wait or a device sees: they only add to PHS, and catch up when
      // they are next read or written, or where the stretch ends.
      engine.devicesAt = std::min(clock, engine.quietUntil);
      if (engine.devicesAt == engine.quietUntil)
        for (auto& cog : chip.cogs_) AdvanceCounters(chip, *cog, engine.devicesAt);
      continue;
    }
    for (auto& cog : chip.cogs_) {
      AdvanceCounters(chip, *cog, t);
      if (engine.video) VideoUntil(chip, *cog, t);
    }
    uint32_t pins = PinsNow(chip);
    if (pins != engine.lastPins) PinsChanged(chip, t);
    for (auto& cog : chip.cogs_) {
      Cog& c = *cog;
      if (c.flight_.step == Flight::Step::kPins && c.key_ == kNoKey && PinsMatch(pins, c.flight_)) {
        c.flight_.at = t;
        c.key_ = Key(t, kSample);
      }
    }
    for (auto& cog : chip.cogs_) {
      if (cog->key_ < Key(t, kHub)) return false;
    }
    engine.quietUntil = QuietUntil(chip, t, pins);
    if (engine.quietUntil > t + 1) continue;
    for (auto& cog : chip.cogs_) {
      Cog& c = *cog;
      if (c.videoOn_ && c.videoTime_ == t) VideoHalf(chip, c);
      for (size_t k = 0; k < 2; ++k) {
        if (!c.ctrBusy_[k] || c.ctrTime_[k] != t) continue;
        c.ctr_[k].Step(pins);
        c.ctrTime_[k] = t + 1;
      }
    }
    engine.devicesAt = t + 1;
  }
  if (edgeDone && engine.video)
    for (auto& cog : chip.cogs_) VideoUntil(chip, *cog, clock);
  return true;
}

void CogRun::UpdateBusy(Chip& chip, uint64_t clock) {
  Chip::Internals& engine = *chip.engine_;
  engine.quietUntil = 0;  // a counter, a pin's direction or a generator has changed
  bool busy = false, video = false;
  for (auto& cog : chip.cogs_) {
    Cog& c = *cog;
    for (size_t k = 0; k < 2; ++k) {
      const Counter& ctr = c.ctr_[k];
      bool now = c.Running() && (ctr.ReadsPins() || (ctr.OutputMask() & c.dira_) != 0 || c.videoOn_);
      if (now && !c.ctrBusy_[k]) {
        uint64_t at = engine.busy ? engine.devicesAt : clock;
        if (at > c.ctrTime_[k]) c.ctr_[k].Advance(at - c.ctrTime_[k]);
        c.ctrTime_[k] = at;
      }
      c.ctrBusy_[k] = now;
      busy = busy || now;
    }
    busy = busy || c.videoOn_;
    video = video || c.videoOn_;
  }
  if (busy && !engine.busy) engine.devicesAt = clock;
  engine.busy = busy;
  engine.video = video;
}

}  // namespace owlet::sim
