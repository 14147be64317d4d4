// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chip/flight.h"

#include <array>
#include <cstddef>
#include <utility>

#include "p8x32a/instruction.h"
#include "sim/chip/alu.h"
#include "sim/chip/enables.h"
#include "sim/chip/machine.h"
#include "sim/chip/pin_bus.h"
#include "sim/chip/pipeline.h"
#include "sim/chip/special_registers.h"
#include "sim/chip/steady_loop.h"

namespace owlet::sim {

namespace {

using namespace p8x32a;
using Step = Flight::Step;

using AluFn = AluOut (*)(const AluIn&);
template <std::size_t... kOp>
constexpr std::array<AluFn, 64> MakeAlus(std::index_sequence<kOp...>) {
  return {&Alu<static_cast<uint32_t>(kOp)>...};
}
// Alu takes its INSTR as a template argument; this table lets Finish pick one of the 64 at run
// time.
constexpr std::array<AluFn, 64> kAlus = MakeAlus(std::make_index_sequence<64>{});

// The source must be read when the chip gets to its clock: the pins, a
// counter that works on them, or anything while the video generator runs
// (which takes the cog's S and D registers at that clock).
bool SharedSource(const Cog& cog, uint32_t address) {
  const SpecialRegister r = RegisterAt(address);
  return cog.video.on || r.read == SourceRead::kPins || (r.read == SourceRead::kPhs && cog.ctrBusy[r.counter]);
}

bool Finish(Machine& m, Cog& cog);

// The source is read: the hub window, a pin wait, a WAITVID, the write.
// Inline in both its callers: BeginFlight's stores of S and D then reach it
// in registers.
[[gnu::always_inline]] inline bool AfterSource(Machine& m, Cog& cog) {
  Flight& f = cog.flight;
  const uint32_t op = OpcodeOf(f.instr);
  if (cog.video.on) {
    cog.video.nextS = f.s;
    cog.video.nextD = f.d;
    cog.video.nextSdEdge = f.t0 + kSourceClock;
  } else {
    cog.video.s = f.s;
    cog.video.d = f.d;
  }
  if (f.skip) {
    f.w = f.t0 + kWriteEdge;
    return Finish(m, cog);
  }
  f.px = IsJump(op) ? (f.s & kCogAddressMask) : cog.pipe.p;
  f.fetched = cog.ram[f.px];
  if (op <= kHubop) {
    f.at = HubWindow(f.t0 + kWriteEdge, cog.id) + kHubLatchToAccess;
    return m.Park(cog, Step::kHub, Key(f.at, kHub));
  }
  if (op == kWaitpeq || op == kWaitpne) {
    f.at = f.t0 + kWriteEdge;
    return m.Park(cog, Step::kPins, Key(f.at, kSample));
  }
  if (op == kWaitvid && !cog.video.generator.Ack()) {
    // Woken by the generator's ack (never, if it is off).
    f.at = f.t0 + kSourceClock;
    return m.Park(cog, Step::kVideo, kNoKey);
  }
  if (op < kRor) {
    // The unused INSTRs take C from the hub's sys_c as it stands at their
    // write; their result, the hub's bus_q, carries whatever another cog's
    // window left there: it reads 0 here.
    f.w = f.t0 + kWriteEdge;
    return m.Park(cog, Step::kWrite, Key(f.w, kSample));
  }
  f.w = op == kWaitcnt ? WaitcntWriteEdge(f.t0, f.d, m.cntBase) : f.t0 + kWriteEdge;
  return Finish(m, cog);
}

// The last stage: the write at f.w, when the chip has come to its clock if
// it is seen outside the cog.
bool Finish(Machine& m, Cog& cog) {
  Flight& f = cog.flight;
  const uint64_t now = m.scheduler.now;
  if (f.skip) {
    cog.flight = Flight{};
    Skip(cog.pipe, cog.ram);
    return true;
  }
  const uint32_t op = OpcodeOf(f.instr);
  const uint32_t sA = SourceOf(f.instr), dA = DestOf(f.instr);
  const bool wr = WritesResult(f.instr);
  // A jump to a live register takes its target as the register reads at
  // the write.
  const SourceRead read = RegisterAt(sA).read;
  const bool liveJump =
      IsJump(op) && !HasImmediate(f.instr) && read != SourceRead::kRam && read != SourceRead::kPar;
  if (liveJump && now < Key(f.w, kSample)) return m.Park(cog, Step::kFinish, Key(f.w, kSample));
  const bool moves = wr && RegisterAt(dA).write != WriteMoves::kNothing;
  // A WAITCNT that outlasts the run is seen waiting at its end.
  const bool waits = op == kWaitcnt && f.w >= m.scheduler.until;
  if ((moves || waits) && now < Key(f.w, kEdge)) return m.Park(cog, Step::kFinish, Key(f.w, kEdge));
  const uint32_t target = liveJump ? ReadSource(m, cog, sA, f.w) : f.s;
  const AluIn in{f.s, f.d, cog.pipe.p, cog.C(), cog.Z(), f.busQ, f.busC, false};
  // The hub instructions, the flight's most, share one ALU result (the
  // hub's bus) and need no call.
  const AluOut out = op < kRor ? Alu<kRdbyte>(in) : kAlus[op](in);
  const uint32_t px = IsJump(op) ? (target & kCogAddressMask) : cog.pipe.p;
  const bool jumped =
      Retire(cog.pipe, cog.ram, op, WritesZ(f.instr), WritesC(f.instr), wr, dA, f.d, px, f.fetched, out, f.w,
             [&cog](uint64_t edge, uint32_t address, uint32_t old) {
               if (edge > cog.ahead.safe) cog.undo.Add(edge, address, old);
             });
  // cog.v's registers take the result even where the ALU cancels the RAM
  // long's write (MIN, MAX, CMPSUB).
  if (moves) WriteMoved(m, cog, dA, out.r, f.w + 1);
  cog.flight = Flight{};
  if (jumped && static_cast<int>(px) == cog.stops.trap) [[unlikely]] {
    cog.stops.trapped = true;
    cog.ahead.limit = 0;
  }
  return true;
}

// What the hub does with a request of cog `id` at its window (f.at).
void HubAccess(Machine& m, int id, Flight& f) {
  Hub& hub = m.hub;
  const uint32_t op = OpcodeOf(f.instr);
  if (op == kHubop) {
    const uint32_t which = HubOperationOf(f.s);
    SysResult r = hub.System(which, f.d, id);
    f.busQ = r.q;
    if (r.start >= 0) ScheduleEnable(m, r.start, true, Key(f.at, kAfter), r.ptr);
    // A COGSTOP lands two clocks after a COGINIT.
    if (r.stop >= 0 && m.cogs[static_cast<size_t>(r.stop)].Running())
      ScheduleEnable(m, r.stop, false, Key(f.at + 2, kAfter), 0);
    if (which == kClkset) ClockSet(m, static_cast<uint8_t>(f.d), f.at);
  } else {
    const uint32_t size = op == kRdbyte ? 1 : op == kRdword ? 2 : 4;
    if (m.watch.cogs != 0) NoteHubAccess(m, id, f.s, size, !WritesResult(f.instr), f.d);
    f.busQ = hub.Transfer(size, !WritesResult(f.instr), f.s, f.d);
  }
  f.busC = hub.SysC();
  f.w = f.at + kHubAccessToWrite;
}

// One long of a cog's load, at the cog's window; the special registers get
// 0.
bool Load(Machine& m, Cog& cog) {
  Flight& f = cog.flight;
  const uint32_t p = cog.pipe.p;
  const uint32_t longAddress = ((cog.ptr & kPointerMask) + p) & kPointerMask;
  const bool special = p >= kFirstRegister;
  if (!special && m.watch.cogs != 0) NoteHubAccess(m, cog.id, longAddress << 2, 4, false, 0);
  const uint32_t v = special ? 0 : m.hub.LoadLong(longAddress << 2);
  const uint32_t fetched = cog.ram[p];
  cog.ram[p] = v;
  const uint64_t w = f.at + kHubAccessToWrite;
  if (special) ClearOnLoad(cog, p);
  cog.pipe.time = w + 1;
  cog.pipe.p = (p + 1) & kCogAddressMask;
  if (p == kLastCogAddress) {
    cog.loading = false;
    cog.pipe.cancel = true;
    cog.pipe.next = fetched;
    cog.flight = Flight{};
    return true;
  }
  StartLoad(m, cog, cog.pipe.time);
  return false;
}

}  // namespace

uint64_t HubWindow(uint64_t from, int id) {
  const uint64_t phase = static_cast<uint64_t>(2 * id + 3) & 15;
  return from + ((phase - from) & 15);
}

void StartLoad(Machine& m, Cog& cog, uint64_t firstClock) {
  cog.pipe.time = firstClock;
  cog.flight = Flight{};
  cog.flight.t0 = firstClock;
  cog.flight.at = HubWindow(firstClock + kWriteEdge, cog.id) + kHubLatchToAccess;
  m.Park(cog, Step::kLoad, Key(cog.flight.at, kHub));
}

void LatchedAccess(Machine& m, int id) {
  auto i = static_cast<size_t>(id);
  m.scheduler.latchedKeys[i] = kNoKey;
  m.scheduler.FindPending();
  HubAccess(m, id, m.enables.latched[i]);
}

bool BeginFlight(Machine& m, Cog& cog) {
  Flight& f = cog.flight;
  f = Flight{};
  f.instr = cog.pipe.next;
  f.t0 = cog.pipe.time;
  f.skip = cog.pipe.cancel || !Holds(f.instr, cog.pipe.flags);
  if (f.skip && !cog.video.on) {
    f.w = f.t0 + kWriteEdge;
    return Finish(m, cog);
  }
  const uint32_t sA = SourceOf(f.instr);
  f.d = cog.ram[DestOf(f.instr)];
  if (HasImmediate(f.instr) && !cog.video.on) {
    f.s = sA;
  } else if (SharedSource(cog, sA)) {
    f.at = f.t0 + kSourceClock;
    return m.Park(cog, Step::kSource, Key(f.at, kSample));
  } else {
    f.s = sA < kFirstRegister ? cog.ram[sA] : ReadSource(m, cog, sA, f.t0 + kSourceClock);
  }
  return AfterSource(m, cog);
}

bool ContinueFlight(Machine& m, Cog& cog) {
  Flight& f = cog.flight;
  switch (f.step) {
    case Step::kSource:
      f.s = HasImmediate(f.instr) ? SourceOf(f.instr) : ReadSource(m, cog, SourceOf(f.instr), f.at);
      return AfterSource(m, cog);
    case Step::kVideo:
      f.w = f.at + 1;
      return Finish(m, cog);
    case Step::kHub:
      HubAccess(m, cog.id, f);
      return Finish(m, cog);
    case Step::kPins:
      if (!PinsMatch(PinsNow(m), f)) {
        m.SetKey(cog, kNoKey);  // woken by the next change of a pin
        return false;
      }
      f.w = f.at + kWaitMatchToWrite;
      return Finish(m, cog);
    case Step::kLoad: return Load(m, cog);
    case Step::kWrite:
      f.busC = m.hub.SysC();
      return Finish(m, cog);
    case Step::kFinish: return Finish(m, cog);
    case Step::kNone: break;
  }
  return true;
}

bool PinsMatch(uint32_t pins, const Flight& f) {
  const bool equal = (pins & f.s) == f.d;
  return (OpcodeOf(f.instr) == kWaitpeq) == equal;
}

}  // namespace owlet::sim
