// SPDX-License-Identifier: GPL-3.0-or-later
// The chip: reset, the cogs' enables as hub.v switches them, and the
// scheduler that serves the cogs, the devices and the pins in clock order.
#include "sim/chip/chip.h"

#include <algorithm>

#include "sim/chip/cog_run.h"
#include "sim/chip/engine.h"

namespace owlet::sim {

namespace {

constexpr uint32_t kBooterPtr = kBooterAddress >> 2;  // PAR 0, code at $F800
// The first instruction of cog 0 after reset: its enable rises with edge 1.
constexpr uint64_t kCog0FirstClock = 3;

// The clock mode register's fields.
constexpr uint8_t kRebootBit = 0x80;
constexpr uint8_t kPllEna = 0x40;
constexpr uint8_t kOscEna = 0x20;
constexpr uint8_t kClockSelect = 0x07;
constexpr uint8_t kXinput = 2;  // the first source that needs the oscillator
// How long the crystal oscillator and the PLL need before the chip may run
// on them (the booter gives them 20 ms).
constexpr int64_t kSettleUs = 10'000;

}  // namespace

int64_t ClockHzOf(uint8_t cfg, int64_t xinHz, int64_t rcFastHz) {
  switch (cfg & 7) {
    case 0: return rcFastHz;
    case 1: return 20'000;      // RCSLOW
    case 2: return xinHz;       // XINPUT
    default: return xinHz << ((cfg & 7) - 3);  // XTAL/PLL x1 .. x16
  }
}

bool ClockRuns(uint8_t cfg) {
  const uint8_t select = cfg & kClockSelect;
  if (select < kXinput) return true;  // RCFAST, RCSLOW
  if (!(cfg & kOscEna)) return false;
  return select == kXinput || (cfg & kPllEna);
}

Chip::Chip() : engine_(std::make_unique<Internals>()) {
  for (int i = 0; i < kCogCount; ++i) cogs_[static_cast<size_t>(i)] = std::make_unique<Cog>(i);
  ResetStopped();
}

Chip::~Chip() = default;

void Chip::ResetStopped() {
  Internals& e = *engine_;
  // After a reboot the reset follows the edge that asked for it (Clock()),
  // and the edge after it counts on.
  uint64_t cntBase = e.reboot ? e.cntBase + clock_ + 1 : 0;
  // The counters run up to the reset; then, with CTR cleared, they hold.
  uint64_t resetAt = clock_ + (e.reboot ? 1 : 0);
  // What a cog wrote after the edge of the reset, running ahead, never
  // happened.
  for (auto& cog : cogs_) cog->undo_.RollBack(cog->ram_, clock_);
  CogRun::AdvanceDevices(*this, resetAt, false);
  for (auto& cog : cogs_) CogRun::AdvanceCounters(*this, *cog, resetAt);
  std::vector<PinDevice*> devices = std::move(e.devices);
  uint32_t reported = e.reported;
  bool stopWhenClockOff = e.stopWhenClockOff;
  uint32_t pinsBefore = e.lastPins;
  e = Internals{};
  e.devices = std::move(devices);
  e.reported = reported;
  e.stopWhenClockOff = stopWhenClockOff;
  e.cntBase = cntBase;
  e.enableKey.fill(kNoKey);
  e.latchedKey.fill(kNoKey);
  clock_ = 0;
  hub_.Reset();
  hub_.SetCogsTaken(0);
  for (auto& cog : cogs_) {
    // nres and the cogs' enables clear a cog's state but for what cog.v
    // never resets: its RAM, OUTA, the counters' FRQ, PHS, input delay and
    // PLL (CTR is cleared), VSCL, the S and D registers and the video
    // generator's counters.
    Cog kept = std::move(*cog);
    *cog = Cog(kept.id_);
    cog->ram_ = kept.ram_;
    cog->outa_ = kept.outa_;
    cog->ctr_ = kept.ctr_;
    for (auto& ctr : cog->ctr_) ctr.ResetMode();
    cog->vscl_ = kept.vscl_;
    cog->vs_ = kept.vs_;
    cog->vd_ = kept.vd_;
    cog->video_ = kept.video_;
  }
  Reschedule();
  // The cogs let go of their pins: the devices hear of it from clock 0 on.
  e.lastPins = pinsBefore;
  CogRun::PinsChanged(*this, 0);
}

void Chip::Reset() {
  ResetStopped();
  hub_.SetCogsTaken(1);
  Cog& cog = *cogs_[0];
  cog.state_ = Cog::State::kRunning;
  cog.loading_ = true;
  cog.ptr_ = kBooterPtr;
  CogRun::StartLoad(*this, cog, kCog0FirstClock);
}

uint8_t Chip::Cfg() const { return hub_.Cfg(); }
// The devices time their inputs by the clock rate.
void Chip::SetCfg(uint8_t cfg) {
  hub_.SetCfg(cfg);
  engine_->enables = cfg & (kPllEna | kOscEna);
  engine_->settleClocks = 0;
  Reschedule();
}

void Chip::SetXinHz(int64_t hz) {
  xinHz_ = hz;
  Reschedule();
}

void Chip::SetRcFastHz(int64_t hz) {
  rcFastHz_ = hz;
  Reschedule();
}

bool Chip::RebootRequested() const { return engine_->reboot; }
void Chip::StopWhenClockOff(bool on) { engine_->stopWhenClockOff = on; }

void Chip::Report(NotReproduced what) {
  uint32_t bit = 1u << static_cast<int>(what);
  if (engine_->reported & bit) return;
  engine_->reported |= bit;
  if (report_) report_(what);
}

void Chip::PatchRom(uint32_t address, const std::vector<uint32_t>& longs) {
  for (size_t i = 0; i < longs.size(); ++i) hub_.PatchRom(address + 4 * static_cast<uint32_t>(i), longs[i]);
}

void CogRun::ScheduleEnable(Chip& chip, int id, bool on, uint64_t key, uint32_t ptr) {
  Chip::Internals& e = *chip.engine_;
  auto i = static_cast<size_t>(id);
  // A second COGSTOP in a later window does not put off the first.
  if (!on && e.enableKey[i] <= key && !e.enableTo[i]) return;
  e.enableKey[i] = key;
  e.enableTo[i] = on;
  e.startPtr[i] = ptr;
  FindPending(e);
}

void CogRun::FindPending(Chip::Internals& e) {
  e.firstLatched = *std::min_element(e.latchedKey.begin(), e.latchedKey.end());
  e.firstPending = std::min(e.firstLatched, *std::min_element(e.enableKey.begin(), e.enableKey.end()));
}

// After the edge: a stop holds the cog in reset (cog.v clears its program
// counter, flags, DIRA, CTRA/CTRB and VCFG); a start then lets it load again,
// its enable rising two clocks later.
void CogRun::ApplyEnable(Chip& chip, int id) {
  Chip::Internals& e = *chip.engine_;
  auto i = static_cast<size_t>(id);
  uint64_t clock = e.enableKey[i] / 4;
  e.enableKey[i] = kNoKey;
  Cog& cog = *chip.cogs_[i];
  // What the cog wrote after the edge, running ahead, never happened.
  cog.undo_.RollBack(cog.ram_, clock);
  bool pins = cog.dira_ != 0;
  cog.state_ = Cog::State::kStopped;
  cog.dira_ = 0;
  cog.flags_ = 0;
  cog.p_ = 0;
  cog.cancel_ = false;
  cog.vcfg_ = 0;
  VideoUntil(chip, cog, clock + 1);
  cog.videoOn_ = false;
  // The hub latched the cog's request at this edge or before: it lands.
  if (cog.flight_.step == Flight::Step::kHub && cog.flight_.at <= clock + 2) {
    e.latched[i] = cog.flight_;
    e.latchedKey[i] = Key(cog.flight_.at, kHub);
  }
  FindPending(e);
  AdvanceCounters(chip, cog, clock + 1);
  for (auto& ctr : cog.ctr_) ctr.ResetMode();
  cog.flight_ = Flight{};
  cog.key_ = kNoKey;
  cog.loading_ = false;
  cog.stepOnce_ = false;
  if (e.enableTo[i]) {
    cog.state_ = Cog::State::kRunning;
    cog.loading_ = true;
    cog.ptr_ = e.startPtr[i];
    StartLoad(chip, cog, clock + 4);
  }
  UpdateBusy(chip, clock + 1);
  if (pins) PinsChanged(chip, clock + 1);
}

void CogRun::ClockSet(Chip& chip, uint8_t cfg, uint64_t clock) {
  chip.Reschedule();  // the devices time their inputs by the new clock rate
  Chip::Internals& e = *chip.engine_;
  const auto enables = static_cast<uint8_t>(cfg & (kPllEna | kOscEna));
  if (enables & ~e.enables) {
    e.enabledAt = clock;
    const auto hz = static_cast<uint64_t>(chip.ClockHz());
    e.settleClocks = hz / 1'000'000 * kSettleUs + hz % 1'000'000 * kSettleUs / 1'000'000;
  }
  e.enables = enables;
  if ((cfg & kClockSelect) >= kXinput && clock - e.enabledAt < e.settleClocks)
    chip.Report(NotReproduced::kClockStartup);
  if (cfg & kRebootBit) {
    e.reboot = true;
    e.rebootClock = clock;
  } else if (e.stopWhenClockOff && !ClockRuns(cfg)) {
    e.clockOff = true;
    e.clockOffClock = clock;
  }
}

void Chip::StartCog(int id, uint32_t codeAddress, uint32_t par) {
  id &= 7;
  hub_.SetCogsTaken(static_cast<uint8_t>(hub_.CogsTaken() | (1u << id)));
  uint32_t ptr = (((par >> 2) & 0x3FFF) << 14) | ((codeAddress >> 2) & 0x3FFF);
  CogRun::ScheduleEnable(*this, id, true, Key(clock_, kAfter), ptr);
  CogRun::ApplyEnable(*this, id);
}

void Chip::PlaceCog(int id, const std::array<uint32_t, kCogLongs>& ram, uint32_t par, uint32_t pc) {
  id &= 7;
  StopCog(id);
  hub_.SetCogsTaken(static_cast<uint8_t>(hub_.CogsTaken() | (1u << id)));
  Cog& cog = *cogs_[static_cast<size_t>(id)];
  cog.ram_ = ram;
  cog.ptr_ = ((par >> 2) & 0x3FFF) << 14;
  cog.outa_ = 0;
  for (size_t k = 0; k < 2; ++k) {
    cog.ctr_[k].Clear();
    cog.ctrTime_[k] = clock_;
  }
  cog.vscl_ = 0;
  cog.state_ = Cog::State::kRunning;
  cog.time_ = clock_;
  Resume(id, pc);
}

void Chip::StopCog(int id) {
  id &= 7;
  hub_.SetCogsTaken(static_cast<uint8_t>(hub_.CogsTaken() & ~(1u << id)));
  CogRun::ScheduleEnable(*this, id, false, Key(clock_, kAfter), 0);
  CogRun::ApplyEnable(*this, id);
}

void Chip::Pause(int id) {
  Cog& cog = CogAt(id);
  if (cog.state_ == Cog::State::kRunning) cog.state_ = Cog::State::kPaused;
  cog.flight_ = Flight{};
  cog.undo_.Clear();
  cog.key_ = kNoKey;
}

void Chip::Resume(int id, uint32_t pc) {
  Cog& cog = CogAt(id);
  if (cog.state_ == Cog::State::kStopped) return;
  cog.state_ = Cog::State::kRunning;
  cog.flight_ = Flight{};
  cog.undo_.Clear();
  cog.stepOnce_ = false;
  cog.trapped_ = false;
  cog.time_ = std::max(cog.time_, clock_);
  cog.next_ = cog.ram_[pc & 0x1FF];
  cog.p_ = (pc + 1) & 0x1FF;
  cog.cancel_ = false;
  cog.key_ = Key(cog.time_, kSample);
}

void Chip::Step(int id, uint32_t instr, uint32_t address) {
  Cog& cog = CogAt(id);
  Resume(id, address);
  cog.next_ = instr;
  cog.stepOnce_ = true;
  cog.stepStart_ = cog.time_;
}

void Chip::SetTrap(int id, int address) { CogAt(id).trap_ = address; }

uint32_t Chip::Pins() const { return CogRun::PinsNow(*this); }

uint32_t Chip::PinOutputs() const {
  uint32_t out = 0;
  for (const auto& cog : cogs_)
    if (cog->Running())
      out |= (cog->outa_ | cog->ctr_[0].Outputs() | cog->ctr_[1].Outputs() | CogRun::VideoOutputs(*this, *cog)) &
             cog->dira_;
  return out;
}

uint32_t Chip::PinDirections() const {
  uint32_t dir = 0;
  for (const auto& cog : cogs_)
    if (cog->Running()) dir |= cog->dira_;
  return dir;
}

void Chip::SetExternal(uint32_t mask, uint32_t levels) {
  external_ = (external_ & ~mask) | (levels & mask);
  CogRun::PinsChanged(*this, std::max(clock_, engine_->devicesAt));
}

void Chip::Attach(PinDevice* device) {
  engine_->devices.push_back(device);
  Reschedule();
}

void Chip::Detach(PinDevice* device) {
  auto& d = engine_->devices;
  d.erase(std::remove(d.begin(), d.end(), device), d.end());
  Reschedule();
}

void Chip::Reschedule() {
  Internals& e = *engine_;
  e.watched = 0;
  e.deviceActs.clear();
  for (PinDevice* p : e.devices) {
    e.watched |= p->Watched();
    e.deviceActs.push_back(p->NextAct());
  }
}

uint32_t Chip::ReadSource(int id, uint32_t address) {
  Cog& cog = CogAt(id);
  address &= 0x1FF;
  switch (address) {
    case kPar: return cog.Par();
    case kCnt: return static_cast<uint32_t>(clock_ + engine_->cntBase);
    case kIna: return Pins();
    case kPhsa:
    case kPhsb:
      CogRun::AdvanceCounters(*this, cog, std::max(clock_, cog.ctrTime_[address - kPhsa]));
      return cog.ctr_[address - kPhsa].Phs();
    default: return cog.ram_[address];
  }
}

void Chip::WriteRegister(int id, uint32_t address, uint32_t value) {
  Cog& cog = CogAt(id);
  address &= 0x1FF;
  // A counter's state up to now is that of its old registers.
  if (address >= kCtra && address <= kPhsb) CogRun::AdvanceCounters(*this, cog, clock_);
  cog.ram_[address] = value;
  cog.undo_.Clear();
  bool pins = false;
  switch (address) {
    case kOuta: pins = cog.outa_ != value; cog.outa_ = value; break;
    case kDira: pins = cog.dira_ != value; cog.dira_ = value; break;
    case kCtra: case kCtrb: cog.ctr_[address - kCtra].SetCtr(value); pins = true; break;
    case kFrqa: case kFrqb: cog.ctr_[address - kFrqa].SetFrq(value); break;
    case kPhsa: case kPhsb: cog.ctr_[address - kPhsa].SetPhs(value); break;
    case kVcfg: CogRun::SetVcfg(*this, cog, value, clock_); break;
    case kVscl: cog.vscl_ = value; break;
    default: break;
  }
  CogRun::UpdateBusy(*this, clock_);
  if (pins) CogRun::PinsChanged(*this, clock_);
}

RunStop Chip::RunUntil(uint64_t until) {
  Internals& e = *engine_;
  e.trapped = e.stepDone = e.reboot = false;
  e.until = until;
  for (auto& cog : cogs_) {
    if (cog->state_ == Cog::State::kRunning && cog->flight_.step == Flight::Step::kNone)
      cog->key_ = std::min(cog->key_, Key(cog->time_, kSample));
  }
  if (e.clockOff) return RunStop::kClockOff;
  const uint64_t end = Key(until, kSample);
  for (;;) {
    uint64_t best = kNoKey;
    int kind = 0;  // 0 cog, 1 enable, 2 device, 3 latched hub access
    size_t which = 0;
    for (size_t i = 0; i < cogs_.size(); ++i) {
      if (cogs_[i]->key_ < best) { best = cogs_[i]->key_; which = i; }
    }
    // An enable (after an edge) and a latched access (the stopped cog's own
    // window) never share a key with a cog.
    if (e.firstPending < best) {
      for (size_t i = 0; i < cogs_.size(); ++i) {
        if (e.enableKey[i] < best) { best = e.enableKey[i]; kind = 1; which = i; }
        if (e.latchedKey[i] < best) { best = e.latchedKey[i]; kind = 3; which = i; }
      }
    }
    for (size_t i = 0; i < e.deviceActs.size(); ++i) {
      uint64_t at = e.deviceActs[i];
      if (at == kNever) continue;
      uint64_t key = at == 0 ? 0 : Key(at - 1, kEdge);
      if (key < best) { best = key; kind = 2; which = i; }
    }
    if (best >= end) {
      if (!CogRun::AdvanceDevices(*this, until, true)) continue;  // a pin wait ended
      clock_ = std::max(clock_, until);
      return RunStop::kClock;
    }
    uint64_t clock = best / 4;
    bool edge = (best % 4) >= kEdge;
    if (!CogRun::AdvanceDevices(*this, edge ? clock + 1 : clock, !edge)) continue;
    e.now = best;
    if (kind == 1) {
      CogRun::ApplyEnable(*this, static_cast<int>(which));
    } else if (kind == 3) {
      CogRun::LatchedAccess(*this, static_cast<int>(which));
    } else if (kind == 2) {
      e.devices[which]->Act(*this, e.deviceActs[which]);
      Reschedule();
    } else {
      CogRun::Serve(*this, *cogs_[which], until);
    }
    if (e.clockOff) {
      // The devices hear of the pins up to the edge that stopped the clock.
      CogRun::AdvanceDevices(*this, e.clockOffClock + 1, false);
      clock_ = std::max(clock_, e.clockOffClock);
      return RunStop::kClockOff;
    }
    if (e.reboot || e.trapped || e.stepDone) {
      // The devices hear of the pins up to the reboot's edge before the
      // caller resets the chip, whose clock then starts again.
      if (e.reboot) CogRun::AdvanceDevices(*this, e.rebootClock + 1, false);
      clock_ = std::max(clock_, e.reboot ? e.rebootClock : clock);
      return e.reboot ? RunStop::kReboot : e.trapped ? RunStop::kTrap : RunStop::kStepDone;
    }
  }
}

}  // namespace owlet::sim
