// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chip/run_ahead.h"

#include <algorithm>
#include <cassert>

#include "p8x32a/instruction.h"
#include "sim/chip/fast_loop.h"
#include "sim/chip/flight.h"
#include "sim/chip/machine.h"
#include "sim/chip/steady_loop.h"

namespace owlet::sim {

namespace {

using namespace p8x32a;

// How soon a cog's start or stop of a cog can land. A hub instruction that
// starts at t is latched at its window, t + 3 at the earliest, and done two
// clocks later; a COGINIT's start lands at that edge (a COGSTOP's two
// clocks later).
constexpr uint64_t kHubLatchFrom = kWriteEdge;
constexpr uint64_t kFromStart = kHubLatchFrom + kHubLatchToAccess;  // 5
// ... from an instruction that is not a hub instruction: the next one.
constexpr uint64_t kAfterOther = kInstructionClocks + kFromStart;  // 9
// ... from an instruction whose write falls at edge w: the next starts at
// w + 1.
constexpr uint64_t kAfterWrite = 1 + kFromStart;  // 6
// ... from a hub access at `at`, a pin wait that ends at `at` and a step of
// a load: the write two clocks later.
constexpr uint64_t kAfterAccess = kHubAccessToWrite + kAfterWrite;  // 8
// ... from a WAITVID that the generator's ack ends at `at`: it writes one
// clock later.
constexpr uint64_t kAfterVideo = 1 + kAfterWrite;  // 7

// A hub instruction that its condition may let run: it may be a COGINIT.
bool MayBeHubOp(uint32_t instr) { return OpcodeOf(instr) == kHubop && ConditionOf(instr) != kIfNever; }

// COGINIT, COGSTOP, and CLKSET (whose reboot stops every cog).
bool StartsOrStops(const Flight& f) {
  const uint32_t which = HubOperationOf(f.s);
  return OpcodeOf(f.instr) == kHubop && (which == kClkset || which == kCoginit || which == kCogstop);
}

// Runs the cog from its next instruction: alone as far as it may, then its
// key says when the chip must next serve it.
void RunAhead(Machine& m, Cog& cog, uint64_t until) {
  for (;;) {
    if (cog.state != Cog::State::kRunning) {
      m.SetKey(cog, kNoKey);
      return;
    }
    if (AtStop(cog)) {
      // The stop is seen when the chip's clock gets there.
      if (m.scheduler.now < Key(cog.pipe.time, kSample)) {
        m.SetKey(cog, Key(cog.pipe.time, kSample));
        return;
      }
      cog.state = Cog::State::kPaused;
      m.SetKey(cog, kNoKey);
      (cog.stops.trapped ? m.stops.trapped : m.stops.stepDone) = true;
      cog.stops.trapped = false;
      cog.stops.stepOnce = false;
      return;
    }
    cog.ahead.safe = Horizon(m, cog);
    cog.undo.Trim(cog.ahead.safe);
    cog.ahead.limit = until;
    if (cog.video.on) cog.ahead.limit = 0;  // one instruction at a time with the generator
    const Stops& stops = cog.stops;
    if (stops.stepOnce)
      cog.ahead.limit = std::min(cog.ahead.limit, cog.pipe.cancel && cog.pipe.time > stops.stepStart
                                                      ? cog.pipe.time + 1
                                                      : stops.stepStart + 1);
    const bool following = m.loops[static_cast<size_t>(cog.id)].mode == SteadyLoop::Mode::kFollowing;
    for (;;) {
      if (RunFast(cog, m.cntBase, following)) {
        if (AtStop(cog)) break;
        if (cog.pipe.time >= until) {
          m.SetKey(cog, Key(cog.pipe.time, kSample));
          return;
        }
        // The undo log is full: the others catch up first.
        if (!cog.video.on && !stops.stepOnce) break;
      }
      // A flight writes one long at most: there is room for it.
      if (cog.undo.Room() == 0) break;
      if (following) NoteFlight(m, cog);
      if (!BeginFlight(m, cog)) {  // waits for a shared step
        if (cog.flight.step == Flight::Step::kHub && !m.loops[static_cast<size_t>(cog.id)].LetPass())
          NoteHubPark(m, cog);
        return;
      }
    }
    if (AtStop(cog)) continue;
    m.SetKey(cog, Key(cog.pipe.time, kSample));
    return;
  }
}

}  // namespace

void Machine::SetKey(const Cog& cog, uint64_t key) {
  const auto i = static_cast<size_t>(cog.id);
  scheduler.cogKeys[i] = key;
  scheduler.reaches[i] = Reach(*this, cog);
}

CogReach Reach(const Machine& m, const Cog& other) {
  if (other.state != Cog::State::kRunning) return {kNever};
  const Flight& f = other.flight;
  switch (f.step) {
    case Flight::Step::kHub:
      // A cog resting at a window (steady_loop.h) starts or stops nothing
      // before it is woken, at the clock being served at the earliest, and
      // then not before its next instruction.
      if (m.loops[static_cast<size_t>(other.id)].mode == SteadyLoop::Mode::kResting) return {kFromStart, true};
      return {StartsOrStops(f) ? f.at : f.at + kAfterAccess};
    case Flight::Step::kLoad: return {f.at + kAfterAccess};
    case Flight::Step::kPins:
    case Flight::Step::kVideo: {
      const uint64_t after = f.step == Flight::Step::kPins ? kAfterAccess : kAfterVideo;
      // Woken by a change of the pins (or the generator's ack) at the
      // clock being served at the earliest.
      if (m.KeyOf(other) == kNoKey) return {after, true};
      return {f.at + after};
    }
    case Flight::Step::kSource: return {OpcodeOf(f.instr) == kHubop ? f.t0 + kFromStart : f.t0 + kAfterOther};
    case Flight::Step::kWrite:
    case Flight::Step::kFinish: return {f.w + kAfterWrite};
    case Flight::Step::kNone: break;
  }
  const bool hubNext = !other.pipe.cancel && MayBeHubOp(other.pipe.next);
  return {other.pipe.time + (hubNext ? kFromStart : kAfterOther)};
}

uint64_t Horizon(const Machine& m, const Cog& cog) {
  const Scheduler& s = m.scheduler;
  const uint64_t own = s.enableKeys[static_cast<size_t>(cog.id)];
  uint64_t h = own == kNoKey ? kNever : ClockOf(own);
  // A stopped cog's latched COGINIT or COGSTOP still lands.
  if (s.firstLatched != kNoKey) h = std::min(h, ClockOf(s.firstLatched));
  // A reboot or a stop of the clock asked for at the edge being served stops
  // every cog there: what a cog writes after it is taken back.
  if (m.stops.reboot) h = std::min(h, m.stops.rebootClock);
  if (m.generator.off) h = std::min(h, m.generator.offClock);
  const uint64_t now = ClockOf(s.now);
  for (size_t i = 0; i < kCogCount; ++i) {
    if (static_cast<int>(i) == cog.id) continue;
    const CogReach& reach = s.reaches[i];
    assert(reach == Reach(m, m.cogs[i]) && "a cog changed without Machine::SetKey");
    h = std::min(h, reach.fromNow ? now + reach.edge : reach.edge);
  }
  return h;
}

bool AtStop(const Cog& cog) {
  const Stops& s = cog.stops;
  return s.trapped || (s.stepOnce && cog.pipe.time > s.stepStart && !cog.pipe.cancel);
}

void Serve(Machine& m, Cog& cog, uint64_t until) {
  if (cog.flight.step != Flight::Step::kNone && !ContinueFlight(m, cog)) return;
  RunAhead(m, cog, until);
}

}  // namespace owlet::sim
