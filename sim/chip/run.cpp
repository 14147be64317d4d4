// SPDX-License-Identifier: GPL-3.0-or-later
// A cog running alone: the fast loop, and how far ahead of the others it
// may run. Only COGINIT and COGSTOP of another cog (or of the cog itself)
// change a cog from outside; a cog runs ahead freely and keeps what it needs
// to undo its writes after the earliest edge at which one could land.
#include <algorithm>

#include "sim/chip/cog_run.h"

namespace owlet::sim {

namespace {

bool MayBeHubOp(uint32_t instr) { return (instr >> 26) == 3 && ((instr >> 18) & 15) != 0; }

}  // namespace

uint64_t CogRun::Reach(const Chip::Internals& engine, const Cog& other) {
  const Flight& f = other.flight_;
  switch (f.step) {
    case Flight::Step::kHub: {
      // COGINIT, COGSTOP, and CLKSET (whose reboot stops every cog)
      uint32_t which = f.s & 7;
      bool startOrStop = (f.instr >> 26) == 3 && (which == 0 || which == 2 || which == 3);
      return startOrStop ? f.at : f.at + 8;
    }
    case Flight::Step::kLoad: return f.at + 8;
    case Flight::Step::kPins:
    case Flight::Step::kVideo:
      return other.key_ == kNoKey ? engine.now / 4 + 8 : f.at + 8;
    case Flight::Step::kSource: return (f.instr >> 26) == 3 ? f.t0 + 5 : f.t0 + 9;
    case Flight::Step::kWrite:
    case Flight::Step::kFinish: return f.w + 6;
    case Flight::Step::kNone: break;
  }
  bool hubNext = !other.cancel_ && MayBeHubOp(other.next_);
  return other.time_ + (hubNext ? 5 : 9);
}

uint64_t CogRun::Horizon(const Chip& chip, const Cog& cog) {
  const Chip::Internals& e = *chip.engine_;
  uint64_t own = e.enableKey[static_cast<size_t>(cog.id_)];
  uint64_t h = own == kNoKey ? kNever : own / 4;
  // A stopped cog's latched COGINIT or COGSTOP still lands.
  if (e.firstLatched != kNoKey) h = std::min(h, e.firstLatched / 4);
  for (const auto& other : chip.cogs_) {
    if (other.get() == &cog || other->state_ != Cog::State::kRunning) continue;
    h = std::min(h, Reach(e, *other));
  }
  return h;
}

void CogRun::RunAhead(Chip& chip, Cog& cog, uint64_t until) {
  cog.key_ = kNoKey;
  for (;;) {
    if (cog.state_ != Cog::State::kRunning) return;
    if (cog.trapped_ || (cog.stepOnce_ && cog.time_ > cog.stepStart_ && !cog.cancel_)) {
      // The stop is seen when the chip's clock gets there.
      if (chip.engine_->now < Key(cog.time_, kSample)) {
        cog.key_ = Key(cog.time_, kSample);
        return;
      }
      cog.state_ = Cog::State::kPaused;
      (cog.trapped_ ? chip.engine_->trapped : chip.engine_->stepDone) = true;
      cog.trapped_ = false;
      cog.stepOnce_ = false;
      return;
    }
    cog.safe_ = Horizon(chip, cog);
    cog.undo_.Trim(cog.safe_);
    cog.limit_ = until;
    if (cog.videoOn_) cog.limit_ = 0;  // one instruction at a time with the generator
    if (cog.stepOnce_) cog.limit_ = std::min(cog.limit_, cog.cancel_ && cog.time_ > cog.stepStart_ ? cog.time_ + 1 : cog.stepStart_ + 1);
    for (;;) {
      if (RunFast(cog, chip.engine_->cntBase)) {
        if (cog.trapped_ || (cog.stepOnce_ && cog.time_ > cog.stepStart_ && !cog.cancel_)) break;
        if (cog.time_ >= until) {
          cog.key_ = Key(cog.time_, kSample);
          return;
        }
        // The undo log is full: the others catch up first.
        if (!cog.videoOn_ && !cog.stepOnce_) break;
      }
      if (cog.undo_.Room() == 0) break;
      if (!Begin(chip, cog, cog.next_)) return;  // waits for a shared step
    }
    if (cog.trapped_ || (cog.stepOnce_ && cog.time_ > cog.stepStart_ && !cog.cancel_)) continue;
    cog.key_ = Key(cog.time_, kSample);
    return;
  }
}

void CogRun::Serve(Chip& chip, Cog& cog, uint64_t until) {
  if (cog.flight_.step != Flight::Step::kNone && !Continue(chip, cog)) return;
  RunAhead(chip, cog, until);
}

}  // namespace owlet::sim
