// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chip/steady_loop.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "p8x32a/instruction.h"
#include "sim/chip/machine.h"
#include "sim/chip/run_ahead.h"
#include "sim/chip/special_registers.h"

namespace owlet::sim {

namespace {

using namespace p8x32a;
using Mode = SteadyLoop::Mode;

// The longest pass followed, and the most hub longs it may use.
constexpr uint64_t kMaxPassClocks = uint64_t{1} << 15;
constexpr size_t kMaxPassLongs = 1024;
// Each anchor moves on after this many of the cog's windows: loops of up to
// 3, 63 and 1023 windows a pass come round to one of them.
constexpr std::array<uint32_t, 3> kAnchorSpans = {4, 64, 1024};
// The most windows let pass after passes that failed one after another.
constexpr uint32_t kMaxBackoff = 4096;
// Windows looked at in a row without a pass beginning count as a pass that
// failed: a cog that never comes round to a window (the Spin interpreter
// in straight code) costs little.
constexpr uint32_t kLookSpan = kAnchorSpans.back();

// Nothing asked of the cog by the caller, and no video generator, which
// takes every instruction's S and D.
bool MayRest(const Cog& cog) {
  return cog.state == Cog::State::kRunning && !cog.loading && !cog.video.on && cog.stops.trap < 0 &&
         !cog.stops.stepOnce;
}

// What a pass may hand to the flight: a hub read or write from an address in
// RAM, PAR or a literal, taking no C from the hub and writing no register
// that moves anything.
bool PlainHubAccess(uint32_t instr) {
  if (OpcodeOf(instr) > kRdlong || WritesC(instr)) return false;
  const SourceRead read = RegisterAt(SourceOf(instr)).read;
  if (!HasImmediate(instr) && read != SourceRead::kRam && read != SourceRead::kPar) return false;
  return !WritesResult(instr) || RegisterAt(DestOf(instr)).write == WriteMoves::kNothing;
}

// At a hub window the instruction has begun but not written: the prefetch,
// the flags and the flight hold all the cog goes on from but its RAM.
LoopPoint PointOf(const Cog& cog) {
  const Flight& f = cog.flight;
  return {f.instr, cog.pipe.p, cog.pipe.flags, f.s, f.d, f.px, f.fetched, f.at - f.t0};
}

uint8_t Bit(int id) { return static_cast<uint8_t>(1u << id); }

uint8_t RestingCogs(const Machine& m) {
  uint8_t cogs = 0;
  for (int i = 0; i < kCogCount; ++i)
    if (m.loops[static_cast<size_t>(i)].mode == Mode::kResting) cogs |= Bit(i);
  return cogs;
}

void Unwatch(Machine& m, int id, const std::vector<LoopLong>& longs) {
  HubWatch& w = m.watch;
  const auto keep = static_cast<uint8_t>(~Bit(id));
  for (const LoopLong& x : longs) {
    w.any[x.index] &= keep;
    w.change[x.index] &= keep;
  }
  w.cogs &= keep;
}

// After passes that fail one after another the cog looks again later and
// later.
void BackOff(SteadyLoop& l) {
  l.quiet = l.backoff;
  l.backoff = std::min(kMaxBackoff, std::max(1u, 2 * l.backoff));
}

// The pass being followed is dropped.
void Abandon(Machine& m, Cog& cog) {
  SteadyLoop& l = m.loops[static_cast<size_t>(cog.id)];
  if (l.mode == Mode::kFollowing) Unwatch(m, cog.id, l.pass.longs);
  l.mode = Mode::kLooking;
  BackOff(l);
}

// Follows a pass from this window: the cog's accesses are looked up from
// now on, to be recorded.
void Follow(Machine& m, SteadyLoop& l, const Cog& cog, const LoopPoint& point) {
  m.watch.cogs |= Bit(cog.id);
  l.pass.point = point;
  l.pass.at = cog.flight.at;
  l.pass.ram = cog.ram;
  l.pass.longs.clear();
  l.mode = Mode::kFollowing;
  l.looked = 0;
}

// A window whose point an anchor holds has come again within a pass's
// length: a pass may begin here.
void Look(Machine& m, SteadyLoop& l, const Cog& cog, const LoopPoint& point) {
  const uint64_t at = cog.flight.at;
  for (size_t i = 0; i < l.anchors.size(); ++i) {
    LoopAnchor& a = l.anchors[i];
    const bool again = a.set && a.point == point;
    if (again && at - a.at <= kMaxPassClocks) {
      Follow(m, l, cog, point);
      return;
    }
    if (!a.set || again || ++a.age >= kAnchorSpans[i]) a = {point, at, 0, true};
  }
  if (++l.looked == kLookSpan) {
    l.looked = 0;
    BackOff(l);
  }
}

// The cog, at a window of its proof's point, rests if its RAM and the hub
// longs are the proof's and no resting cog shares a long that one of the
// two changes.
bool Rest(Machine& m, Cog& cog) {
  SteadyLoop& l = m.loops[static_cast<size_t>(cog.id)];
  const LoopPass& proof = l.proof;
  if (cog.ram != proof.ram) return false;
  HubWatch& w = m.watch;
  const uint8_t others = RestingCogs(m) & static_cast<uint8_t>(~Bit(cog.id));
  for (const LoopLong& x : proof.longs) {
    if (m.hub.ReadLong(4u * x.index) != x.value) return false;
    const uint8_t theirs = x.changed ? w.any[x.index] | w.change[x.index] : w.any[x.index];
    if (theirs & others) return false;
  }
  for (const LoopLong& x : proof.longs) (x.changed ? w.any : w.change)[x.index] |= Bit(cog.id);
  w.cogs |= Bit(cog.id);
  l.mode = Mode::kResting;
  l.restAt = cog.flight.at;
  m.SetKey(cog, kNoKey);
  return true;
}

// Following, at a window: the pass closes where the cog, its RAM and the
// longs it wrote are as they were at its start.
void GoOn(Machine& m, Cog& cog) {
  SteadyLoop& l = m.loops[static_cast<size_t>(cog.id)];
  const uint64_t clocks = cog.flight.at - l.pass.at;
  if (!(PointOf(cog) == l.pass.point)) {
    if (clocks > kMaxPassClocks) Abandon(m, cog);
    return;
  }
  const bool closes = cog.ram == l.pass.ram && std::all_of(l.pass.longs.begin(), l.pass.longs.end(),
                                                            [&m](const LoopLong& x) {
                                                              return !x.written || m.hub.ReadLong(4u * x.index) == x.value;
                                                            });
  if (!closes) {
    Abandon(m, cog);
    return;
  }
  Unwatch(m, cog.id, l.pass.longs);
  l.pass.period = clocks;
  std::swap(l.proof, l.pass);
  l.proven = true;
  l.mode = Mode::kLooking;
  l.backoff = 0;
  // A resting cog that shares a long keeps it from resting for now.
  if (!Rest(m, cog)) Abandon(m, cog);
}

// Brings a resting cog up to the key: from its last window of the loop
// before the key (whole periods after the window it rested at), it runs as
// it always does until the chip must next serve it at the key or later.
void Wake(Machine& m, Cog& cog, uint64_t key) {
  SteadyLoop& l = m.loops[static_cast<size_t>(cog.id)];
  Unwatch(m, cog.id, l.proof.longs);
  l.mode = Mode::kWaking;
  const uint64_t first = Key(l.restAt, kHub);
  const uint64_t period = l.proof.period;
  const uint64_t shift = key > first ? (key - 1 - first) / (4 * period) * period : 0;
  cog.pipe.time += shift;
  cog.flight.t0 += shift;
  cog.flight.at += shift;
  m.SetKey(cog, Key(cog.flight.at, kHub));
  for (uint64_t at; (at = m.KeyOf(cog)) < key;) {
    Serve(m, cog, m.scheduler.until);
    // With its undo log full, it goes on once the others have caught up.
    if (m.KeyOf(cog) == at) break;
  }
  l.mode = Mode::kLooking;
}

// Something reaches the loop: another cog's access, or a start or stop.
void Disturb(Machine& m, int id) {
  Cog& cog = m.cogs[static_cast<size_t>(id)];
  const Mode mode = m.loops[static_cast<size_t>(id)].mode;
  if (mode == Mode::kResting) Wake(m, cog, m.scheduler.now);
  if (mode == Mode::kFollowing) Abandon(m, cog);
}

// Another cog's access reaches these loops. A cog brought up to the clock
// being served never reaches a resting one: their longs are shared only
// where neither changes them.
void DisturbBy(Machine& m, [[maybe_unused]] int id, uint8_t cogs) {
  assert((m.loops[static_cast<size_t>(id)].mode != Mode::kWaking || !(cogs & RestingCogs(m))) &&
         "two resting loops share a long that one of them changes");
  for (; cogs; cogs &= static_cast<uint8_t>(cogs - 1)) Disturb(m, std::countr_zero(cogs));
}

// The access of a cog following a pass: the long joins the pass, with what
// it held before.
void Record(Machine& m, int id, uint32_t index, bool write, uint32_t old, uint32_t now) {
  SteadyLoop& l = m.loops[static_cast<size_t>(id)];
  HubWatch& w = m.watch;
  std::vector<LoopLong>& longs = l.pass.longs;
  auto x = longs.end();
  if ((w.any[index] | w.change[index]) & Bit(id))
    x = std::find_if(longs.begin(), longs.end(), [index](const LoopLong& y) { return y.index == index; });
  if (x == longs.end()) {
    if (longs.size() == kMaxPassLongs) {
      Abandon(m, m.cogs[static_cast<size_t>(id)]);
      return;
    }
    longs.push_back({static_cast<uint16_t>(index), false, false, old});
    x = longs.end() - 1;
  }
  if (write) {
    x->written = true;
    x->changed = x->changed || now != old;
    w.any[index] |= Bit(id);
  } else {
    w.change[index] |= Bit(id);
  }
  w.cogs |= Bit(id);
}

}  // namespace

void NoteHubPark(Machine& m, Cog& cog) {
  SteadyLoop& l = m.loops[static_cast<size_t>(cog.id)];
  if (l.mode == Mode::kFollowing) {
    GoOn(m, cog);
    return;
  }
  if (l.mode != Mode::kLooking || !MayRest(cog) || !PlainHubAccess(cog.flight.instr)) return;
  const LoopPoint point = PointOf(cog);
  if (l.proven && point == l.proof.point && Rest(m, cog)) return;
  Look(m, l, cog, point);
}

void NoteFlight(Machine& m, Cog& cog) {
  if (m.loops[static_cast<size_t>(cog.id)].mode != Mode::kFollowing) return;
  const uint32_t instr = cog.pipe.next;
  const bool runs = !cog.pipe.cancel && Holds(instr, cog.pipe.flags);
  if (runs && !PlainHubAccess(instr)) Abandon(m, cog);
}

void NoteHubAccess(Machine& m, int id, uint32_t address, uint32_t size, bool write, uint32_t data) {
  HubWatch& w = m.watch;
  uint32_t index = 0;
  if (!WatchedLong(address, index)) return;
  const auto others = static_cast<uint8_t>(~Bit(id));
  DisturbBy(m, id, w.any[index] & others);
  // Those above may have written the long on their way up.
  const uint32_t old = m.hub.ReadLong(address);
  const uint32_t now = write ? Written(old, address, size, data) : old;
  if (now != old) DisturbBy(m, id, w.change[index] & others);
  if (m.loops[static_cast<size_t>(id)].mode == Mode::kFollowing) Record(m, id, index, write, old, now);
}

void DisturbLoop(Machine& m, Cog& cog) {
  Disturb(m, cog.id);
  // A start gives the cog another PAR, which the proof does not hold.
  m.loops[static_cast<size_t>(cog.id)] = SteadyLoop{};
}

bool WakeLoops(Machine& m, uint64_t key) {
  bool woke = false;
  for (Cog& cog : m.cogs) {
    if (m.loops[static_cast<size_t>(cog.id)].mode != Mode::kResting) continue;
    Wake(m, cog, key);
    woke = true;
  }
  return woke;
}

void BeginLoops(Machine& m) {
  for (Cog& cog : m.cogs) {
    assert(m.loops[static_cast<size_t>(cog.id)].mode != Mode::kResting && "a cog rests between runs");
    if (m.loops[static_cast<size_t>(cog.id)].mode == Mode::kFollowing) Abandon(m, cog);
  }
}

void ResetLoops(Machine& m) {
  m.watch = HubWatch{};
  for (SteadyLoop& l : m.loops) l = SteadyLoop{};
}

}  // namespace owlet::sim
