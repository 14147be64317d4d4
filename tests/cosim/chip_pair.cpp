// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/cosim/chip_pair.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace owlet::cosim {
std::string Hex(uint32_t value, int digits) {
  // The width only pads: Hex(0x1F, 4) gives $001F, and a value with more digits is not cut.
  char text[16];
  std::snprintf(text, sizeof text, "$%0*X", digits, value);
  return text;
}

namespace {

std::string Versus(const char* what, uint32_t verilog, uint32_t sim, int digits = 8) {
  return std::string(what) + ": Verilog " + Hex(verilog, digits) + ", virtual chip " + Hex(sim, digits);
}

}  // namespace

// Both chips get the same ROM, external pins and hub RAM, with the pins set before power-up. The
// serial line is optional; when it is wired, the virtual chip's crystal rate is set before its
// UART device is built.
ChipPair::ChipPair(const RomImage& rom, const CosimProgram& program, std::optional<int64_t> lineXinHz)
    : verilog(rom), sim(rom) {
  verilog.SetExternalPins(program.external);
  sim.SetExternalPins(program.external);
  verilog.PowerUp(program.hub);
  sim.PowerUp(program.hub);
  if (lineXinHz) {
    verilogLine_ = std::make_unique<SerialInput>(verilog, *lineXinHz);
    sim.Chip().SetXinHz(*lineXinHz);
    simLine_ = std::make_unique<sim::UartDevice>(sim.Chip(), sim::kDefaultBaud);
  }
  initial = verilog.Pins();
  last_ = initial;
}

ChipPair::~ChipPair() = default;

// Queues the same bytes for the same clock on both lines. Drive is called at once so that a start
// at the current clock takes effect now and not after the next step. The bytes are moved into
// sent_ last, since both lines need them first.
void ChipPair::Send(uint64_t clock, std::vector<uint8_t> bytes) {
  if (!verilogLine_) throw std::logic_error("bytes sent on a serial line that is not wired");
  if (clock < verilog.Clock()) throw std::logic_error("bytes sent into the Verilog's past");
  verilogLine_->Send(bytes, clock);
  simLine_->Send(bytes, clock);
  verilogLine_->Drive();
  Record();
  sent_.push_back({clock, std::move(bytes)});
}

// Notes a change only when the levels differ from the last ones noted. A step followed by Send can
// leave two entries with the same clock, which PinChangeDifference allows for.
void ChipPair::Record() {
  if (verilog.Pins() == last_) return;
  last_ = verilog.Pins();
  changes.push_back({verilog.Clock(), last_});
}

void ChipPair::StepVerilog() {
  verilog.Step();
  // The line's level during the new clock.
  if (verilogLine_) verilogLine_->Drive();
  Record();
}

void ChipPair::RunEngine(uint64_t clock) {
  sim.RunUntil(clock);
  if (simLine_ && sim.Clock() != sim.Chip().Clock())
    throw std::logic_error("the virtual chip rebooted: the serial line does not follow a reboot");
}

std::optional<std::string> StateDifference(const VerilogChip& v, const SimChip& e) {
  if (v.Pins() != e.Pins()) return Versus("pin levels", v.Pins(), e.Pins());
  if (v.PinDir() != e.PinDir()) return Versus("pin directions", v.PinDir(), e.PinDir());
  if (v.PinOut() != e.PinOut()) return Versus("pin outputs", v.PinOut(), e.PinOut());
  if (v.ClockMode() != e.ClockMode()) return Versus("clock mode", v.ClockMode(), e.ClockMode(), 2);
  const auto& vh = v.HubRam();
  const auto& eh = e.HubRam();
  // One compare of the whole RAM settles the case of equal contents quickly, as this can run on
  // every clock. The loop below only finds the first differing long for the message.
  if (std::memcmp(vh.data(), eh.data(), vh.size()) == 0) return std::nullopt;
  for (uint32_t a = 0; a < kHubRamBytes; a += 4) {
    if (std::memcmp(&vh[a], &eh[a], 4) != 0)
      return Versus(("hub " + Hex(a, 4)).c_str(), v.HubLong(a), e.HubLong(a));
  }
  return std::nullopt;
}

CogRams CogRamsOf(const VerilogChip& v) {
  CogRams rams;
  for (int cog = 0; cog < kCogs; ++cog)
    for (uint32_t a = 0; a < 512; ++a) rams[static_cast<size_t>(cog)][a] = v.CogRam(cog, a);
  return rams;
}

// Compares cogs that are loaded and whose RAM in the Verilog still equals the earlier copy in
// before. A cog that has changed since then is passed over, because its contents are not settled.
std::optional<std::string> CogRamDifference(const VerilogChip& v, const SimChip& e, const CogRams& before) {
  CogRams now = CogRamsOf(v);
  for (int cog = 0; cog < kCogs; ++cog) {
    if (!(v.LoadedCogs() >> cog & 1) || now[static_cast<size_t>(cog)] != before[static_cast<size_t>(cog)]) continue;
    // The destination field, bits 9 to 17, of the long just before the program counter: $A0BC0A05
    // gives address $005. That register is left out, as its write may still be under way. The mask
    // wraps a counter of 0 to $1FF.
    uint32_t inFlight = (v.CogRam(cog, (v.CogPc(cog) - 1) & 0x1FF) >> 9) & 0x1FF;
    for (uint32_t a = 0; a < 512; ++a) {
      if (a == inFlight) continue;
      if (v.CogRam(cog, a) != e.CogRam(cog, a))
        return Versus(("cog " + std::to_string(cog) + " RAM " + Hex(a, 3)).c_str(), v.CogRam(cog, a),
                      e.CogRam(cog, a));
    }
  }
  return std::nullopt;
}

namespace {

// The change after k that is the last of its clock.
size_t NextLastOfClock(const std::vector<PinChange>& changes, size_t k) {
  while (k + 1 < changes.size() && changes[k + 1].clock == changes[k].clock) ++k;
  // An index at or past the end comes back unchanged, so the callers' bounds checks also work for
  // an empty list.
  return k;
}

}  // namespace

// Changes within one clock count as one, by their last level: an entry at clock 5 that is replaced
// at clock 5 is ignored. clock is written only when a difference is found.
std::optional<std::string> PinChangeDifference(const std::vector<PinChange>& v, const std::vector<PinChange>& e,
                                               uint64_t& clock) {
  size_t i = NextLastOfClock(v, 0);
  size_t j = NextLastOfClock(e, 0);
  while (i < v.size() && j < e.size() && v[i] == e[j]) {
    i = NextLastOfClock(v, i + 1);
    j = NextLastOfClock(e, j + 1);
  }
  if (i >= v.size() && j >= e.size()) return std::nullopt;
  // A list that has run out counts as infinitely late, so the minimum is the clock of the other
  // list's extra change.
  uint64_t vc = i < v.size() ? v[i].clock : ~0ull;
  uint64_t ec = j < e.size() ? e[j].clock : ~0ull;
  clock = std::min(vc, ec);
  return "the pins change differently from clock " + std::to_string(clock);
}

void Differ(CosimResult& result, uint64_t clock, std::string what) {
  result.agree = false;
  result.clock = clock;
  result.difference = std::move(what);
}

// Compares once before the first step, so a difference already present is reported at the current
// clock. The Verilog steps first and the virtual chip then runs up to its clock. A later call
// carries on from where an earlier one stopped.
bool CompareEveryClock(ChipPair& chips, uint64_t until, CosimResult& result) {
  if (auto d = StateDifference(chips.verilog, chips.sim)) {
    Differ(result, chips.verilog.Clock(), *d);
    return false;
  }
  while (chips.verilog.Clock() < until) {
    chips.StepVerilog();
    chips.RunEngine(chips.verilog.Clock());
    if (auto d = StateDifference(chips.verilog, chips.sim)) {
      Differ(result, chips.verilog.Clock(), *d);
      return false;
    }
  }
  return true;
}

}  // namespace owlet::cosim
