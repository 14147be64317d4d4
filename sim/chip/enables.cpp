// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chip/enables.h"

#include "sim/chip/clock_mode.h"
#include "sim/chip/machine.h"
#include "sim/chip/pin_bus.h"
#include "sim/chip/scheduler.h"
#include "sim/chip/steady_loop.h"

namespace owlet::sim {

namespace {

// How long the crystal oscillator and the PLL need before the chip may run
// on them (the booter gives them 20 ms).
constexpr int64_t kSettleUs = 10'000;

// After the edge of a start the cog's enable rises two clocks later, and its
// load's first clock is two clocks after that.
constexpr uint64_t kStartToLoad = 4;

}  // namespace

void ScheduleEnable(Machine& m, int id, bool on, uint64_t key, uint32_t pointer) {
  auto i = static_cast<size_t>(id);
  Scheduler& s = m.scheduler;
  // A second COGSTOP in a later window does not put off the first.
  if (!on && s.enableKeys[i] <= key && !m.enables.to[i]) return;
  s.enableKeys[i] = key;
  m.enables.to[i] = on;
  m.enables.pointer[i] = pointer;
  s.FindPending();
}

// After the edge: a stop holds the cog in reset (cog.v clears its program
// counter, flags, DIRA, CTRA/CTRB and VCFG); a start then lets it load again,
// its enable rising two clocks later.
void ApplyEnable(Machine& m, int id) {
  auto i = static_cast<size_t>(id);
  Scheduler& s = m.scheduler;
  // A resting cog is brought up to the edge first (its undo log then holds
  // what it wrote after it), and its loop is looked for afresh.
  DisturbLoop(m, m.cogs[i]);
  const uint64_t clock = ClockOf(s.enableKeys[i]);
  s.enableKeys[i] = kNoKey;
  Cog& cog = m.cogs[i];
  // What the cog wrote after the edge, running ahead, never happened.
  cog.undo.RollBack(cog.ram, clock);
  const bool pins = cog.dira != 0;
  cog.state = Cog::State::kStopped;
  cog.dira = 0;
  cog.pipe.flags = 0;
  cog.pipe.p = 0;
  cog.pipe.cancel = false;
  cog.vcfg = 0;
  VideoUntil(m, cog, clock + 1);
  cog.video.on = false;
  // The hub latched the cog's request at this edge or before: it lands.
  if (cog.flight.step == Flight::Step::kHub && cog.flight.at <= clock + kHubLatchToAccess) {
    m.enables.latched[i] = cog.flight;
    s.latchedKeys[i] = Key(cog.flight.at, kHub);
  }
  s.FindPending();
  AdvanceCounters(m, cog, clock + 1);
  for (Counter& ctr : cog.ctr) ctr.ResetMode();
  cog.flight = Flight{};
  m.SetKey(cog, kNoKey);
  cog.loading = false;
  cog.stops.stepOnce = false;
  if (m.enables.to[i]) {
    cog.state = Cog::State::kRunning;
    cog.loading = true;
    cog.ptr = m.enables.pointer[i];
    StartLoad(m, cog, clock + kStartToLoad);
  }
  UpdateBusy(m, clock + 1);
  if (pins) PinsChanged(m, clock + 1);
}

void ClockSet(Machine& m, uint8_t cfg, uint64_t clock) {
  m.Reschedule();  // the devices time their inputs by the new clock rate
  ClockGenerator& g = m.generator;
  const auto enables = static_cast<uint8_t>(cfg & (kPllEna | kOscEna));
  if (enables & ~g.enables) {
    g.enabledAt = clock;
    const auto hz = static_cast<uint64_t>(m.chip->ClockHz());
    g.settleClocks = hz / 1'000'000 * kSettleUs + hz % 1'000'000 * kSettleUs / 1'000'000;
  }
  g.enables = enables;
  if ((cfg & kClockSelect) >= kXinput && clock - g.enabledAt < g.settleClocks)
    m.Report(NotReproduced::kClockStartup);
  if (cfg & kRebootBit) {
    m.stops.reboot = true;
    m.stops.rebootClock = clock;
  } else if (g.stopWhenOff && !ClockRuns(cfg)) {
    g.off = true;
    g.offClock = clock;
  }
}

}  // namespace owlet::sim
