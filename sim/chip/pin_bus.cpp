// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chip/pin_bus.h"

#include <algorithm>

#include "sim/chip/machine.h"
#include "sim/chip/progression.h"
#include "sim/chip/video.h"

namespace owlet::sim {

namespace {

// The first clock after `t` at which the counters that work on pins could
// change the pins or themselves otherwise than by adding to PHS, while the
// pins hold `pins`: t itself while a video generator runs or a counter's
// input delay has yet to take in the pins.
uint64_t QuietUntil(const Machine& m, uint64_t t, uint32_t pins) {
  uint64_t quiet = kNever;
  for (const Cog& cog : m.cogs) {
    if (cog.video.on) return t;
    for (size_t k = 0; k < 2; ++k) {
      if (!cog.ctrBusy[k]) continue;
      const Counter& ctr = cog.ctr[k];
      // A counter that joined later is stepped from its own clock on.
      if (cog.ctrTime[k] != t) {
        quiet = std::min(quiet, std::max(cog.ctrTime[k], t));
        continue;
      }
      if (!ctr.Settled(pins)) return t;
      const uint64_t change = ctr.ClocksToChange();
      if (change != kNoTerm) quiet = std::min(quiet, t + change);
    }
  }
  return quiet;
}

}  // namespace

uint32_t Drive(const Machine& m, const Cog& cog) {
  uint32_t out = cog.outa;
  for (size_t k = 0; k < 2; ++k)
    if (cog.ctrBusy[k]) out |= cog.ctr[k].Outputs();
  if (cog.video.on) [[unlikely]] out |= VideoOutputs(m, cog);
  return out & cog.dira;
}

uint32_t PinsNow(const Machine& m) {
  uint32_t out = 0, dir = 0;
  for (const Cog& cog : m.cogs) {
    if (!cog.Running()) continue;
    out |= Drive(m, cog);
    dir |= cog.dira;
  }
  return out | (m.pins.external & ~dir);
}

void PinsChanged(Machine& m, uint64_t fromClock) {
  PinBus& bus = m.pins;
  bus.quietUntil = 0;  // the counters that read pins look again
  const uint32_t pins = PinsNow(m);
  if (pins != bus.lastPins) {
    const uint32_t changed = pins ^ bus.lastPins;
    bus.lastPins = pins;
    if (changed & bus.watched) {
      for (PinDevice* device : bus.devices)
        if (device->Watched() & changed) device->OnPins(fromClock, pins);
      m.Reschedule();  // what a device heard may move its next act
    }
  }
  for (Cog& cog : m.cogs) {
    if (cog.flight.step == Flight::Step::kPins && m.KeyOf(cog) == kNoKey) {
      cog.flight.at = fromClock;
      m.SetKey(cog, Key(fromClock, kSample));
    }
  }
}

// A counter that works on no pin comes to `clock` at once; one that does
// comes as far as the pins have (devicesAt), over the quiet stretch that
// AdvanceDevices left it behind in.
void AdvanceCounters(Machine& m, Cog& cog, uint64_t clock) {
  for (size_t k = 0; k < 2; ++k) {
    const uint64_t to = cog.ctrBusy[k] ? std::min(clock, m.pins.devicesAt) : clock;
    if (to <= cog.ctrTime[k]) continue;
    cog.ctr[k].Advance(to - cog.ctrTime[k]);
    cog.ctrTime[k] = to;
  }
}

bool AdvanceDevices(Machine& m, uint64_t clock, bool edgeDone) {
  PinBus& bus = m.pins;
  if (!bus.busy) {
    if (clock > bus.devicesAt) bus.devicesAt = clock;
    return true;
  }
  while (bus.devicesAt < clock) {
    const uint64_t t = bus.devicesAt;
    if (t < bus.quietUntil) {
      // Up to quietUntil the counters change neither the pins nor what a
      // pin wait or a device sees: they only add to PHS, and catch up when
      // they are next read or written, or where the stretch ends.
      bus.devicesAt = std::min(clock, bus.quietUntil);
      if (bus.devicesAt == bus.quietUntil)
        for (Cog& cog : m.cogs) AdvanceCounters(m, cog, bus.devicesAt);
      continue;
    }
    for (Cog& cog : m.cogs) {
      AdvanceCounters(m, cog, t);
      if (bus.video) VideoUntil(m, cog, t);
    }
    const uint32_t pins = PinsNow(m);
    if (pins != bus.lastPins) PinsChanged(m, t);
    for (Cog& cog : m.cogs) {
      if (cog.flight.step == Flight::Step::kPins && m.KeyOf(cog) == kNoKey && PinsMatch(pins, cog.flight)) {
        cog.flight.at = t;
        m.SetKey(cog, Key(t, kSample));
      }
    }
    for (const Cog& cog : m.cogs) {
      if (m.KeyOf(cog) < Key(t, kHub)) return false;
    }
    bus.quietUntil = QuietUntil(m, t, pins);
    if (bus.quietUntil > t + 1) continue;
    for (Cog& cog : m.cogs) {
      if (cog.video.on && cog.video.time == t) VideoHalf(m, cog);
      for (size_t k = 0; k < 2; ++k) {
        if (!cog.ctrBusy[k] || cog.ctrTime[k] != t) continue;
        cog.ctr[k].Step(pins);
        cog.ctrTime[k] = t + 1;
      }
    }
    bus.devicesAt = t + 1;
  }
  if (edgeDone && bus.video)
    for (Cog& cog : m.cogs) VideoUntil(m, cog, clock);
  return true;
}

void UpdateBusy(Machine& m, uint64_t clock) {
  PinBus& bus = m.pins;
  bus.quietUntil = 0;  // a counter, a pin's direction or a generator has changed
  bool busy = false, video = false;
  for (Cog& cog : m.cogs) {
    for (size_t k = 0; k < 2; ++k) {
      const Counter& ctr = cog.ctr[k];
      const bool now =
          cog.Running() && (ctr.ReadsPins() || (ctr.OutputMask() & cog.dira) != 0 || cog.video.on);
      if (now && !cog.ctrBusy[k]) {
        const uint64_t at = bus.busy ? bus.devicesAt : clock;
        if (at > cog.ctrTime[k]) cog.ctr[k].Advance(at - cog.ctrTime[k]);
        cog.ctrTime[k] = at;
      }
      cog.ctrBusy[k] = now;
      busy = busy || now;
    }
    busy = busy || cog.video.on;
    video = video || cog.video.on;
  }
  if (busy && !bus.busy) bus.devicesAt = clock;
  bus.busy = busy;
  bus.video = video;
}

}  // namespace owlet::sim
