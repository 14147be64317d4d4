// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chip/scheduler.h"

#include <algorithm>

#include "sim/chip/enables.h"
#include "sim/chip/flight.h"
#include "sim/chip/machine.h"
#include "sim/chip/pin_bus.h"
#include "sim/chip/run_ahead.h"
#include "sim/chip/steady_loop.h"

namespace owlet::sim {

void Scheduler::Clear() {
  cogKeys.fill(kNoKey);
  reaches.fill(CogReach{kNever});
  enableKeys.fill(kNoKey);
  latchedKeys.fill(kNoKey);
  firstPending = firstLatched = kNoKey;
  now = until = 0;
}

void Scheduler::FindPending() {
  firstLatched = *std::min_element(latchedKeys.begin(), latchedKeys.end());
  firstPending = std::min(firstLatched, *std::min_element(enableKeys.begin(), enableKeys.end()));
}

Event Scheduler::Next() const {
  Event next;
  for (size_t i = 0; i < cogKeys.size(); ++i) {
    if (cogKeys[i] < next.key) {
      next.key = cogKeys[i];
      next.which = i;
    }
  }
  // An enable (after an edge) and a latched access (the stopped cog's own
  // window) never share a key with a cog; at one key, the lower cog first.
  if (firstPending < next.key) {
    for (size_t i = 0; i < kCogCount; ++i) {
      if (enableKeys[i] < next.key) next = {enableKeys[i], EventKind::kEnable, i};
      if (latchedKeys[i] < next.key) next = {latchedKeys[i], EventKind::kLatchedAccess, i};
    }
  }
  // A device's input for clock t is set at the edge before it.
  for (size_t i = 0; i < deviceActs.size(); ++i) {
    const uint64_t at = deviceActs[i];
    if (at == kNever) continue;
    const uint64_t key = at == 0 ? 0 : Key(at - 1, kEdge);
    if (key < next.key) next = {key, EventKind::kDevice, i};
  }
  return next;
}

RunStop RunUntil(Machine& m, uint64_t until) {
  Scheduler& s = m.scheduler;
  m.stops = RunStops{};
  s.until = until;
  BeginLoops(m);
  for (Cog& cog : m.cogs) {
    if (cog.state == Cog::State::kRunning && cog.flight.step == Flight::Step::kNone)
      m.SetKey(cog, std::min(m.KeyOf(cog), Key(cog.pipe.time, kSample)));
  }
  if (m.generator.off) return RunStop::kClockOff;
  const uint64_t end = Key(until, kSample);
  for (;;) {
    const Event event = s.Next();
    if (event.key >= end) {
      // The resting cogs come up to the end: the caller sees the chip as it is.
      if (WakeLoops(m, end)) continue;
      if (!AdvanceDevices(m, until, true)) continue;  // a pin wait ended
      m.clock = std::max(m.clock, until);
      return RunStop::kClock;
    }
    const uint64_t clock = ClockOf(event.key);
    const bool edge = (event.key % 4) >= kEdge;
    if (!AdvanceDevices(m, edge ? clock + 1 : clock, !edge)) continue;
    s.now = event.key;
    switch (event.kind) {
      case EventKind::kCog: Serve(m, m.cogs[event.which], until); break;
      case EventKind::kEnable: ApplyEnable(m, static_cast<int>(event.which)); break;
      case EventKind::kLatchedAccess: LatchedAccess(m, static_cast<int>(event.which)); break;
      case EventKind::kDevice:
        m.pins.devices[event.which]->Act(*m.chip, s.deviceActs[event.which]);
        m.Reschedule();
        break;
    }
    const RunStops& stops = m.stops;
    if (!m.generator.off && !stops.reboot && !stops.trapped && !stops.stepDone) continue;
    // The resting cogs come up to the edge being served.
    WakeLoops(m, s.now + 1);
    if (m.generator.off) {
      // The devices hear of the pins up to the edge that stopped the clock.
      AdvanceDevices(m, m.generator.offClock + 1, false);
      m.clock = std::max(m.clock, m.generator.offClock);
      return RunStop::kClockOff;
    }
    // The devices hear of the pins up to the reboot's edge before the
    // caller resets the chip, whose clock then starts again.
    if (stops.reboot) AdvanceDevices(m, stops.rebootClock + 1, false);
    m.clock = std::max(m.clock, stops.reboot ? stops.rebootClock : clock);
    return stops.reboot ? RunStop::kReboot : stops.trapped ? RunStop::kTrap : RunStop::kStepDone;
  }
}

}  // namespace owlet::sim
