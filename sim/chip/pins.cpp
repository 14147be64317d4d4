// SPDX-License-Identifier: GPL-3.0-or-later
// The 32 pins: each the OR of the outputs of the cogs whose DIRA drives it,
// else the outside's level. While no counter drives or reads a pin, the pins
// change only at a cog's write or a device's act; otherwise the counters
// that do and the pins are stepped together clock by clock.
#include "sim/chip/cog_run.h"

namespace owlet::sim {

uint32_t CogRun::Drive(const Cog& cog) {
  uint32_t out = cog.outa_;
  for (size_t k = 0; k < 2; ++k)
    if (cog.ctrBusy_[k]) out |= cog.ctr_[k].Outputs();
  return out & cog.dira_;
}

uint32_t CogRun::PinsNow(const Chip& chip) {
  uint32_t out = 0, dir = 0;
  for (const auto& cog : chip.cogs_) {
    if (!cog->Running()) continue;
    out |= Drive(*cog);
    dir |= cog->dira_;
  }
  return out | (chip.external_ & ~dir);
}

void CogRun::PinsChanged(Chip& chip, uint64_t fromClock) {
  Chip::Internals& engine = *chip.engine_;
  uint32_t pins = PinsNow(chip);
  if (pins != engine.lastPins) {
    uint32_t changed = pins ^ engine.lastPins;
    engine.lastPins = pins;
    if (changed & engine.watched)
      for (PinDevice* device : engine.devices)
        if (device->Watched() & changed) device->OnPins(fromClock, pins);
  }
  for (auto& cog : chip.cogs_) {
    if (cog->flight_.step == Flight::Step::kPins && cog->key_ == kNoKey) {
      cog->flight_.at = fromClock;
      cog->key_ = Key(fromClock, kSample);
    }
  }
}

void CogRun::AdvanceCounters(Chip&, Cog& cog, uint64_t clock) {
  for (size_t k = 0; k < 2; ++k) {
    if (cog.ctrBusy_[k] || clock <= cog.ctrTime_[k]) continue;
    cog.ctr_[k].Advance(clock - cog.ctrTime_[k]);
    cog.ctrTime_[k] = clock;
  }
}

bool CogRun::AdvanceDevices(Chip& chip, uint64_t clock) {
  Chip::Internals& engine = *chip.engine_;
  if (!engine.busy) {
    if (clock > engine.devicesAt) engine.devicesAt = clock;
    return true;
  }
  for (uint64_t t = engine.devicesAt; t < clock; ++t) {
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
      if (cog->key_ < Key(t, kHub)) {
        engine.devicesAt = t;
        return false;
      }
    }
    for (auto& cog : chip.cogs_) {
      Cog& c = *cog;
      for (size_t k = 0; k < 2; ++k) {
        if (!c.ctrBusy_[k] || c.ctrTime_[k] != t) continue;
        c.ctr_[k].Step(pins);
        c.ctrTime_[k] = t + 1;
      }
    }
    engine.devicesAt = t + 1;
  }
  return true;
}

void CogRun::UpdateBusy(Chip& chip, uint64_t clock) {
  Chip::Internals& engine = *chip.engine_;
  bool busy = false;
  for (auto& cog : chip.cogs_) {
    Cog& c = *cog;
    for (size_t k = 0; k < 2; ++k) {
      const Counter& ctr = c.ctr_[k];
      bool now = c.Running() && (ctr.ReadsPins() || (ctr.OutputMask() & c.dira_) != 0);
      if (now && !c.ctrBusy_[k]) {
        uint64_t at = engine.busy ? engine.devicesAt : clock;
        if (at > c.ctrTime_[k]) c.ctr_[k].Advance(at - c.ctrTime_[k]);
        c.ctrTime_[k] = at;
      }
      c.ctrBusy_[k] = now;
      busy = busy || now;
    }
  }
  if (busy && !engine.busy) engine.devicesAt = clock;
  engine.busy = busy;
}

}  // namespace owlet::sim
