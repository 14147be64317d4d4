// SPDX-License-Identifier: GPL-3.0-or-later
// An instruction through cog.v's stages with its shared steps at their
// clocks: the source at the third clock (INA, a counter that reads pins),
// the hub at the cog's window, a pin wait, the write at the last stage.
#include <array>
#include <cstddef>
#include <utility>

#include "sim/chip/alu.h"
#include "sim/chip/cog_run.h"

namespace owlet::sim {

namespace {

using Step = Flight::Step;
constexpr uint32_t kWzBit = 1u << 25, kWcBit = 1u << 24, kWrBit = 1u << 23, kImmBit = 1u << 22;

bool Holds(uint32_t instr, uint32_t flags) { return (instr >> (18 + flags)) & 1; }

// The first clock from `from` on at which the hub latches cog `id`'s request.
uint64_t HubWindow(uint64_t from, int id) {
  uint64_t phase = static_cast<uint64_t>(2 * id + 3) & 15;
  return from + ((phase - from) & 15);
}

using AluFn = AluOut (*)(const AluIn&);
template <std::size_t... kOp>
constexpr std::array<AluFn, 64> MakeAlus(std::index_sequence<kOp...>) {
  return {&Alu<static_cast<uint32_t>(kOp)>...};
}
constexpr std::array<AluFn, 64> kAlus = MakeAlus(std::make_index_sequence<64>{});

}  // namespace

struct FlightSteps {
  static uint32_t Source(Chip& chip, Cog& cog, uint32_t address, uint64_t clock) {
    switch (address) {
      case kPar: return cog.Par();
      case kCnt: return static_cast<uint32_t>(clock + chip.Engine().cntBase);
      case kIna: return CogRun::PinsNow(chip);
      case kPhsa:
      case kPhsb:
        CogRun::AdvanceCounters(chip, cog, clock);
        return cog.ctr_[address - kPhsa].Phs();
      default: return cog.ram_[address];
    }
  }

  static bool SharedSource(const Cog& cog, uint32_t address) {
    return cog.videoOn_ || address == kIna || (address == kPhsa && cog.ctrBusy_[0]) || (address == kPhsb && cog.ctrBusy_[1]);
  }

  static bool AfterSource(Chip& chip, Cog& cog) {
    Flight& f = cog.flight_;
    uint32_t op = f.instr >> 26;
    if (cog.videoOn_) {
      cog.nextS_ = f.s;
      cog.nextD_ = f.d;
      cog.nextSdEdge_ = f.t0 + 2;
    } else {
      cog.vs_ = f.s;
      cog.vd_ = f.d;
    }
    if (f.skip) {
      f.w = f.t0 + 3;
      return Finish(chip, cog);
    }
    f.px = IsJump(op) ? (f.s & 0x1FF) : cog.p_;
    f.fetched = cog.ram_[f.px];
    if (op < 4) {
      f.at = HubWindow(f.t0 + 3, cog.id_) + 2;
      return CogRun::Park(cog, Step::kHub, Key(f.at, kHub));
    }
    if (op == 0x3C || op == 0x3D) {
      f.at = f.t0 + 3;
      return CogRun::Park(cog, Step::kPins, Key(f.at, kSample));
    }
    if (op == 0x3F && !cog.video_.Ack()) {
      // Woken by the generator's ack (never, if it is off).
      f.at = f.t0 + 2;
      return CogRun::Park(cog, Step::kVideo, kNoKey);
    }
    if (op < 8) {
      // The unused INSTRs take C from the hub's sys_c as it stands at their
      // write; their result, the hub's bus_q, carries whatever another
      // cog's window left there: it reads 0 here.
      f.w = f.t0 + 3;
      return CogRun::Park(cog, Step::kWrite, Key(f.w, kSample));
    }
    if (op == 0x3E) {
      uint64_t first = f.t0 + 3;
      f.w = first + ((f.d - static_cast<uint32_t>(first + chip.Engine().cntBase)) & 0xFFFFFFFFu) + 2;
    } else {
      f.w = f.t0 + 3;
    }
    return Finish(chip, cog);
  }

  static void Write(Chip& chip, Cog& cog, uint32_t address, uint32_t v, uint64_t w) {
    bool pins = false;
    switch (address) {
      case kOuta:
        pins = cog.outa_ != v;
        cog.outa_ = v;
        break;
      case kDira:
        pins = cog.dira_ != v;
        cog.dira_ = v;
        break;
      case kVcfg: CogRun::SetVcfg(chip, cog, v, w); break;
      case kVscl: cog.vscl_ = v; break;
      default: {
        int which = static_cast<int>(address - kCtra) & 1;
        CogRun::AdvanceCounters(chip, cog, w + 1);
        Counter& ctr = cog.ctr_[static_cast<size_t>(which)];
        if (address <= kCtrb) {
          ctr.SetCtr(v);
          uint32_t mode = ctr.Mode();
          if (mode == 9 || mode == 13) chip.Report(NotReproduced::kAnalogInput);
        } else if (address <= kFrqb) {
          ctr.SetFrq(v);
        } else {
          ctr.SetPhs(v);
        }
        pins = true;
        break;
      }
    }
    if (address != kVcfg && address != kVscl) CogRun::UpdateBusy(chip, w + 1);
    if (pins) CogRun::PinsChanged(chip, w + 1);
  }

  static bool Finish(Chip& chip, Cog& cog) {
    Flight& f = cog.flight_;
    const uint64_t now = chip.Engine().now;
    if (f.skip) {
      cog.flight_ = Flight{};
      CogRun::Skip(cog);
      return true;
    }
    uint32_t op = f.instr >> 26;
    uint32_t sA = f.instr & 0x1FF, dA = (f.instr >> 9) & 0x1FF;
    bool wr = f.instr & kWrBit;
    bool liveJump = IsJump(op) && !(f.instr & kImmBit) && (sA == kCnt || sA == kIna || sA == kPhsa || sA == kPhsb);
    if (liveJump && now < Key(f.w, kSample)) return CogRun::Park(cog, Step::kFinish, Key(f.w, kSample));
    bool special = wr && HasSideEffect(dA);
    // A WAITCNT that outlasts the run is seen waiting at its end.
    bool waits = op == 0x3E && f.w >= chip.Engine().until;
    if ((special || waits) && now < Key(f.w, kEdge)) return CogRun::Park(cog, Step::kFinish, Key(f.w, kEdge));
    uint32_t s3 = liveJump ? Source(chip, cog, sA, f.w) : f.s;
    AluOut out = kAlus[op]({f.s, f.d, cog.p_, cog.C(), cog.Z(), f.busQ, f.busC, false});
    if (wr && out.write) {
      if (f.w > cog.safe_) cog.undo_.Add(f.w, dA, cog.ram_[dA]);
      cog.ram_[dA] = out.r;
    }
    if (special) Write(chip, cog, dA, out.r, f.w);
    uint32_t mask = ((f.instr & kWzBit) ? 1u : 0u) | ((f.instr & kWcBit) ? 2u : 0u);
    uint32_t now2 = (out.z ? 1u : 0u) | (out.c ? 2u : 0u);
    cog.flags_ = (cog.flags_ & ~mask) | (now2 & mask);
    bool stay = (op == 0x39 && f.d == 1) || (op == 0x3A && f.d == 0) || (op == 0x3B && f.d != 0);
    uint32_t px3 = IsJump(op) ? (s3 & 0x1FF) : cog.p_;
    if (!stay) cog.p_ = (px3 + 1) & 0x1FF;
    cog.cancel_ = stay || px3 == 0x1FF;
    cog.next_ = f.fetched;
    cog.time_ = f.w + 1;
    cog.flight_ = Flight{};
    if (IsJump(op) && !stay) CogRun::CheckTrap(cog, px3);
    return true;
  }

  // What the hub does with a request of cog `id` at its window (f.at).
  static void HubAccess(Chip& chip, int id, Flight& f) {
    owlet::sim::Hub& hub = chip.HubRef();
    uint32_t op = f.instr >> 26;
    if (op == 3) {
      uint32_t which = f.s & 7;
      SysResult r = hub.System(which, f.d, id);
      f.busQ = r.q;
      if (r.start >= 0) CogRun::ScheduleEnable(chip, r.start, true, Key(f.at, kAfter), r.ptr);
      if (r.stop >= 0 && chip.CogAt(r.stop).Running())
        CogRun::ScheduleEnable(chip, r.stop, false, Key(f.at + 2, kAfter), 0);
      if (which == 0) CogRun::ClockSet(chip, static_cast<uint8_t>(f.d), f.at);
    } else {
      uint32_t size = op == 0 ? 1 : op == 1 ? 2 : 4;
      f.busQ = hub.Transfer(size, !(f.instr & kWrBit), f.s, f.d);
    }
    f.busC = hub.SysC();
    f.w = f.at + 2;
  }

  static bool HubStep(Chip& chip, Cog& cog) {
    HubAccess(chip, cog.id_, cog.flight_);
    return Finish(chip, cog);
  }

  static bool Load(Chip& chip, Cog& cog) {
    Flight& f = cog.flight_;
    uint32_t p = cog.p_;
    uint32_t longAddress = ((cog.ptr_ & 0x3FFF) + p) & 0x3FFF;
    uint32_t v = p >= kPar ? 0 : chip.HubRef().LoadLong(longAddress << 2);
    uint32_t fetched = cog.ram_[p];
    cog.ram_[p] = v;
    if (p == kOuta) cog.outa_ = 0;
    if (p >= kCtra && p <= kPhsb) {
      Counter& ctr = cog.ctr_[(p - kCtra) & 1];
      if (p <= kCtrb) ctr.SetCtr(0);
      else if (p <= kFrqb) ctr.SetFrq(0);
      else ctr.SetPhs(0);
    }
    if (p == kVcfg) cog.vcfg_ = 0;
    if (p == kVscl) cog.vscl_ = 0;
    uint64_t w = f.at + 2;
    cog.time_ = w + 1;
    cog.p_ = (p + 1) & 0x1FF;
    if (p == 0x1FF) {
      cog.loading_ = false;
      cog.cancel_ = true;
      cog.next_ = fetched;
      cog.flight_ = Flight{};
      return true;
    }
    CogRun::StartLoad(chip, cog, cog.time_);
    return false;
  }
};

void CogRun::StartLoad(Chip&, Cog& cog, uint64_t firstClock) {
  cog.time_ = firstClock;
  cog.flight_ = Flight{};
  cog.flight_.t0 = firstClock;
  cog.flight_.at = HubWindow(firstClock + 3, cog.id_) + 2;
  CogRun::Park(cog, Step::kLoad, Key(cog.flight_.at, kHub));
}

void CogRun::LatchedAccess(Chip& chip, int id) {
  Chip::Internals& e = chip.Engine();
  auto i = static_cast<size_t>(id);
  e.latchedKey[i] = kNoKey;
  CogRun::FindPending(e);
  FlightSteps::HubAccess(chip, id, e.latched[i]);
}

bool CogRun::Begin(Chip& chip, Cog& cog, uint32_t instr) {
  Flight& f = cog.flight_;
  f = Flight{};
  f.instr = instr;
  f.t0 = cog.time_;
  f.skip = cog.cancel_ || !Holds(instr, cog.flags_);
  if (f.skip && !cog.videoOn_) {
    f.w = f.t0 + 3;
    return FlightSteps::Finish(chip, cog);
  }
  uint32_t sA = instr & 0x1FF;
  f.d = cog.ram_[(instr >> 9) & 0x1FF];
  if (instr & kImmBit && !cog.videoOn_) {
    f.s = sA;
  } else if (FlightSteps::SharedSource(cog, sA)) {
    f.at = f.t0 + 2;
    return CogRun::Park(cog, Step::kSource, Key(f.at, kSample));
  } else {
    f.s = FlightSteps::Source(chip, cog, sA, f.t0 + 2);
  }
  return FlightSteps::AfterSource(chip, cog);
}

bool CogRun::Continue(Chip& chip, Cog& cog) {
  Flight& f = cog.flight_;
  switch (f.step) {
    case Step::kSource:
      f.s = (f.instr & kImmBit) ? f.instr & 0x1FF : FlightSteps::Source(chip, cog, f.instr & 0x1FF, f.at);
      return FlightSteps::AfterSource(chip, cog);
    case Step::kVideo:
      f.w = f.at + 1;
      return FlightSteps::Finish(chip, cog);
    case Step::kHub: return FlightSteps::HubStep(chip, cog);
    case Step::kPins:
      if (!PinsMatch(PinsNow(chip), f)) {
        cog.key_ = kNoKey;  // woken by the next change of a pin
        return false;
      }
      f.w = f.at + 2;
      return FlightSteps::Finish(chip, cog);
    case Step::kLoad: return FlightSteps::Load(chip, cog);
    case Step::kWrite:
      f.busC = chip.HubRef().SysC();
      return FlightSteps::Finish(chip, cog);
    case Step::kFinish: return FlightSteps::Finish(chip, cog);
    case Step::kNone: break;
  }
  return true;
}

bool CogRun::PinsMatch(uint32_t pins, const Flight& f) {
  bool equal = (pins & f.s) == f.d;
  return ((f.instr >> 26) == 0x3C) == equal;
}

}  // namespace owlet::sim
