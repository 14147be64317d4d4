// SPDX-License-Identifier: GPL-3.0-or-later
// The chip's face for callers: reset, the caller's control of the cogs
// between runs, the pins and devices, and the debugger's access to a cog's
// registers. The work is the machine's parts' (machine.h).
#include "sim/chip/chip.h"

#include <algorithm>

#include "sim/chip/clock_mode.h"
#include "sim/chip/enables.h"
#include "sim/chip/flight.h"
#include "sim/chip/machine.h"
#include "sim/chip/pin_bus.h"
#include "sim/chip/scheduler.h"
#include "sim/chip/special_registers.h"

namespace owlet::sim {

namespace {

constexpr uint32_t kBooterPointer = LoadPointer(0, kBooterAddress);
// The first clock of cog 0's load after reset: its enable rises with edge 1.
constexpr uint64_t kCog0FirstClock = 3;

}  // namespace

int64_t ClockHzOf(uint8_t cfg, int64_t xinHz, int64_t rcFastHz) {
  const uint8_t source = cfg & kClockSelect;
  switch (source) {
    case kRcFast: return rcFastHz;
    case kRcSlow: return 20'000;
    case kXinput: return xinHz;
    default: return xinHz << (source - kXtal1);  // XTAL/PLL x1 .. x16
  }
}

bool ClockRuns(uint8_t cfg) {
  const uint8_t source = cfg & kClockSelect;
  if (source < kXinput) return true;  // RCFAST, RCSLOW
  if (!(cfg & kOscEna)) return false;
  return source == kXinput || (cfg & kPllEna);
}

Chip::Chip() : m_(std::make_unique<Machine>()) {
  m_->chip = this;
  ResetStopped();
}

Chip::~Chip() = default;

void Chip::ResetStopped() {
  Machine& m = *m_;
  const bool reboot = m.stops.reboot;
  // After a reboot the reset follows the edge that asked for it (Clock()),
  // and the edge after it counts on.
  const uint64_t cntBase = reboot ? m.cntBase + m.clock + 1 : 0;
  // The counters run up to the reset; then, with CTR cleared, they hold.
  const uint64_t resetAt = m.clock + (reboot ? 1 : 0);
  // What a cog wrote after the edge of the reset, running ahead, never
  // happened.
  for (Cog& cog : m.cogs) cog.undo.RollBack(cog.ram, m.clock);
  AdvanceDevices(m, resetAt, false);
  for (Cog& cog : m.cogs) AdvanceCounters(m, cog, resetAt);
  const uint32_t pinsBefore = m.pins.lastPins;
  PinBus pins;
  pins.devices = std::move(m.pins.devices);
  pins.external = m.pins.external;
  m.pins = std::move(pins);
  m.enables = Enables{};
  m.scheduler.Clear();
  m.stops = RunStops{};
  m.generator = ClockGenerator{.stopWhenOff = m.generator.stopWhenOff};
  m.cntBase = cntBase;
  m.clock = 0;
  m.hub.Reset();
  m.hub.SetCogsTaken(0);
  for (Cog& cog : m.cogs) {
    // nres and the cogs' enables clear a cog's state but for what cog.v
    // never resets: its RAM, OUTA, the counters' FRQ, PHS, input delay and
    // PLL (CTR is cleared), VSCL, the S and D registers and the video
    // generator's counters.
    Cog fresh;
    fresh.id = cog.id;
    fresh.ram = cog.ram;
    fresh.outa = cog.outa;
    fresh.ctr = cog.ctr;
    for (Counter& ctr : fresh.ctr) ctr.ResetMode();
    fresh.vscl = cog.vscl;
    fresh.video.s = cog.video.s;
    fresh.video.d = cog.video.d;
    fresh.video.generator = cog.video.generator;
    cog = std::move(fresh);
  }
  m.Reschedule();
  // The cogs let go of their pins: the devices hear of it from clock 0 on.
  m.pins.lastPins = pinsBefore;
  PinsChanged(m, 0);
}

void Chip::Reset() {
  ResetStopped();
  m_->hub.SetCogsTaken(1);
  Cog& cog = m_->cogs[0];
  cog.state = Cog::State::kRunning;
  cog.loading = true;
  cog.ptr = kBooterPointer;
  StartLoad(*m_, cog, kCog0FirstClock);
}

RunStop Chip::RunUntil(uint64_t until) { return sim::RunUntil(*m_, until); }
uint64_t Chip::Clock() const { return m_->clock; }

uint8_t Chip::Cfg() const { return m_->hub.Cfg(); }

// The devices time their inputs by the clock rate.
void Chip::SetCfg(uint8_t cfg) {
  m_->hub.SetCfg(cfg);
  m_->generator.enables = cfg & (kPllEna | kOscEna);
  m_->generator.settleClocks = 0;
  m_->Reschedule();
}

int64_t Chip::XinHz() const { return m_->xinHz; }

void Chip::SetXinHz(int64_t hz) {
  m_->xinHz = hz;
  m_->Reschedule();
}

int64_t Chip::RcFastHz() const { return m_->rcFastHz; }

void Chip::SetRcFastHz(int64_t hz) {
  m_->rcFastHz = hz;
  m_->Reschedule();
}

bool Chip::RebootRequested() const { return m_->stops.reboot; }
void Chip::StopWhenClockOff(bool on) { m_->generator.stopWhenOff = on; }

Hub& Chip::HubRef() { return m_->hub; }
const Hub& Chip::HubRef() const { return m_->hub; }

void Chip::PatchRom(uint32_t address, const std::vector<uint32_t>& longs) {
  for (size_t i = 0; i < longs.size(); ++i) m_->hub.PatchRom(address + 4 * static_cast<uint32_t>(i), longs[i]);
}

Cog& Chip::CogAt(int id) { return m_->cogs[static_cast<size_t>(id & 7)]; }
const Cog& Chip::CogAt(int id) const { return m_->cogs[static_cast<size_t>(id & 7)]; }

void Chip::StartCog(int id, uint32_t codeAddress, uint32_t par) {
  id &= 7;
  Hub& hub = m_->hub;
  hub.SetCogsTaken(static_cast<uint8_t>(hub.CogsTaken() | (1u << id)));
  ScheduleEnable(*m_, id, true, Key(m_->clock, kAfter), LoadPointer(par, codeAddress));
  ApplyEnable(*m_, id);
}

void Chip::PlaceCog(int id, const std::array<uint32_t, kCogLongs>& ram, uint32_t par, uint32_t pc) {
  id &= 7;
  StopCog(id);
  Hub& hub = m_->hub;
  hub.SetCogsTaken(static_cast<uint8_t>(hub.CogsTaken() | (1u << id)));
  Cog& cog = CogAt(id);
  cog.ram = ram;
  cog.ptr = LoadPointer(par, 0);
  cog.outa = 0;
  for (size_t k = 0; k < 2; ++k) {
    cog.ctr[k].Clear();
    cog.ctrTime[k] = m_->clock;
  }
  cog.vscl = 0;
  cog.state = Cog::State::kRunning;
  cog.pipe.time = m_->clock;
  Resume(id, pc);
}

void Chip::StopCog(int id) {
  id &= 7;
  Hub& hub = m_->hub;
  hub.SetCogsTaken(static_cast<uint8_t>(hub.CogsTaken() & ~(1u << id)));
  ScheduleEnable(*m_, id, false, Key(m_->clock, kAfter), 0);
  ApplyEnable(*m_, id);
}

// Pause, Resume and Step clear the cog's undo log: they serve a caller that
// runs the cog alone (the kernel stand-in), so no other cog can stop it and
// take back its writes, and a cog pauses at the chip's clock (its trap or
// its step is seen when the chip gets there), holding no write past it.
void Chip::Pause(int id) {
  Cog& cog = CogAt(id);
  if (cog.state == Cog::State::kRunning) cog.state = Cog::State::kPaused;
  cog.flight = Flight{};
  cog.undo.Clear();
  m_->SetKey(cog, kNoKey);
}

void Chip::Resume(int id, uint32_t pc) {
  Cog& cog = CogAt(id);
  if (cog.state == Cog::State::kStopped) return;
  cog.state = Cog::State::kRunning;
  cog.flight = Flight{};
  cog.undo.Clear();
  cog.stops.stepOnce = false;
  cog.stops.trapped = false;
  Pipeline& pipe = cog.pipe;
  pipe.time = std::max(pipe.time, m_->clock);
  pipe.next = cog.ram[pc & p8x32a::kCogAddressMask];
  pipe.p = (pc + 1) & p8x32a::kCogAddressMask;
  pipe.cancel = false;
  m_->SetKey(cog, Key(pipe.time, kSample));
}

void Chip::Step(int id, uint32_t instr, uint32_t address) {
  Cog& cog = CogAt(id);
  Resume(id, address);
  cog.pipe.next = instr;
  cog.stops.stepOnce = true;
  cog.stops.stepStart = cog.pipe.time;
  m_->SetKey(cog, m_->KeyOf(cog));
}

void Chip::SetTrap(int id, int address) { CogAt(id).stops.trap = address; }

uint32_t Chip::ReadSource(int id, uint32_t address) {
  return sim::ReadSource(*m_, CogAt(id), address & p8x32a::kCogAddressMask, m_->clock);
}

// A write from the caller between runs shows from the current clock on, as
// an instruction's write at the edge before it would. It replaces the long
// for good: the cog's undo log is cleared, as for Pause.
void Chip::WriteRegister(int id, uint32_t address, uint32_t value) {
  Cog& cog = CogAt(id);
  address &= p8x32a::kCogAddressMask;
  cog.ram[address] = value;
  cog.undo.Clear();
  WriteMoved(*m_, cog, address, value, m_->clock);
}

uint32_t Chip::Pins() const { return PinsNow(*m_); }

uint32_t Chip::PinOutputs() const {
  uint32_t out = 0;
  for (const Cog& cog : m_->cogs)
    if (cog.Running())
      out |= (cog.outa | cog.ctr[0].Outputs() | cog.ctr[1].Outputs() | VideoOutputs(*m_, cog)) & cog.dira;
  return out;
}

uint32_t Chip::PinDirections() const {
  uint32_t dir = 0;
  for (const Cog& cog : m_->cogs)
    if (cog.Running()) dir |= cog.dira;
  return dir;
}

uint32_t Chip::External() const { return m_->pins.external; }

void Chip::SetExternal(uint32_t mask, uint32_t levels) {
  PinBus& pins = m_->pins;
  pins.external = (pins.external & ~mask) | (levels & mask);
  PinsChanged(*m_, std::max(m_->clock, pins.devicesAt));
}

void Chip::Attach(PinDevice* device) {
  m_->pins.devices.push_back(device);
  m_->Reschedule();
}

void Chip::Detach(PinDevice* device) {
  auto& d = m_->pins.devices;
  d.erase(std::remove(d.begin(), d.end(), device), d.end());
  m_->Reschedule();
}

void Chip::Reschedule() { m_->Reschedule(); }

void Chip::OnNotReproduced(std::function<void(NotReproduced)> report) { m_->report = std::move(report); }
void Chip::Report(NotReproduced what) { m_->Report(what); }

}  // namespace owlet::sim
