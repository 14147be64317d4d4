// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/system/cosim/chip_pair.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "p8x32a/instruction.h"
#include "p8x32a/memory.h"

namespace owlet::cosim {
// `digits` is a minimum width: Hex(0x1F, 4) gives "$001F", and a longer value keeps its digits.
// The buffer holds "$", up to 14 digits and the end mark.
std::string Hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "$%0*X", digits, value);
  return text;
}

namespace {

std::string Versus(const char* what, uint32_t verilog, uint32_t sim, int digits = 8) {
  return std::string(what) + ": Verilog " + Hex(verilog, digits) + ", virtual chip " + Hex(sim, digits);
}

}  // namespace

ChipPair::ChipPair(const RomImage& rom, const CosimProgram& program, std::optional<int64_t> lineXinHz)
    : verilog(rom), sim(rom) {
  // A rate passed in wins over the program's. With neither, no serial line is wired and Send
  // throws.
  if (!lineXinHz && program.lineXinHz > 0) lineXinHz = program.lineXinHz;
  verilog.SetExternalPins(program.external);
  verilog.PowerUp(program.hub);
  if (lineXinHz) verilogLine_ = std::make_unique<SerialInput>(verilog, *lineXinHz);
  if (program.romBooter) verilogEeprom_ = std::make_unique<VerilogEeprom>(verilog, program.lineXinHz, program.eeprom);
  simDevices_ = PowerUpSim(sim, program, lineXinHz);
  // Read once the line and the EEPROM are attached, so levels they set belong to the start and are
  // not recorded as changes.
  initial = verilog.Pins();
  last_ = initial;
  // Last, because Send needs both lines wired and Record compares with `last_`.
  for (const SerialSend& send : program.lineBytes) Send(send.clock, send.bytes);
}

ChipPair::SimDevices ChipPair::PowerUpSim(SimChip& chip, const CosimProgram& program,
                                          std::optional<int64_t> lineXinHz) {
  chip.SetExternalPins(program.external);
  chip.PowerUp(program.hub);
  SimDevices devices;
  if (!lineXinHz) return devices;
  chip.Chip().SetXinHz(*lineXinHz);
  devices.line = std::make_unique<sim::UartDevice>(chip.Chip(), sim::kDefaultBaud);
  if (!program.romBooter) return devices;
  // On the heap, so its address stays the same when `devices` is moved to the caller.
  devices.eeprom = std::make_unique<sim::I2cEeprom>();
  devices.eeprom->Fill(program.eeprom);
  devices.eepromPins = std::make_unique<sim::EepromDevice>(chip.Chip(), *devices.eeprom);
  return devices;
}

// Members go in reverse order of declaration, so the devices are gone before the chips they were
// built on.
ChipPair::~ChipPair() = default;

void ChipPair::Send(uint64_t clock, std::vector<uint8_t> bytes) {
  if (!verilogLine_) throw std::logic_error("bytes sent on a serial line that is not wired");
  if (clock < verilog.Clock()) throw std::logic_error("bytes sent into the Verilog's past");
  verilogLine_->Send(bytes, clock);
  simDevices_.line->Send(bytes, clock);
  // Bytes may start at the current clock, so the line is driven now and not only after the next
  // step.
  verilogLine_->Drive();
  Record();
  sent_.push_back({clock, std::move(bytes)});
}

// Can add a second entry at one clock: a step records a change at 100, then a Send at 100 pulls
// the line low. OnePerClock merges the two.
void ChipPair::Record() {
  if (verilog.Pins() == last_) return;
  last_ = verilog.Pins();
  changes.push_back({verilog.Clock(), last_});
}

void ChipPair::StepVerilog() {
  verilog.Step();
  // The line's level during the new clock.
  if (verilogLine_) verilogLine_->Drive();
  if (verilogEeprom_) verilogEeprom_->Drive();
  // Recorded after both devices have driven, so one step adds at most one entry.
  Record();
}

void ChipPair::RunEngine(uint64_t clock) {
  sim.RunUntil(clock);
  if (simDevices_.line && sim.Clock() != sim.Chip().Clock())
    throw std::logic_error("the virtual chip rebooted: the serial line does not follow a reboot");
}

std::optional<std::string> StateDifference(const VerilogChip& v, const SimChip& e) {
  if (v.Pins() != e.Pins()) return Versus("pin levels", v.Pins(), e.Pins());
  if (v.PinDir() != e.PinDir()) return Versus("pin directions", v.PinDir(), e.PinDir());
  if (v.PinOut() != e.PinOut()) return Versus("pin outputs", v.PinOut(), e.PinOut());
  if (v.ClockMode() != e.ClockMode()) return Versus("clock mode", v.ClockMode(), e.ClockMode(), 2);
  const auto& vh = v.HubRam();
  const auto& eh = e.HubRam();
  // The whole RAM is compared first, as this runs at every clock; the search for the long happens
  // only after a mismatch.
  if (std::memcmp(vh.data(), eh.data(), vh.size()) == 0) return std::nullopt;
  for (uint32_t a = 0; a < kHubRamBytes; a += 4) {
    // Reported by long: a byte that differs at $0013 shows as hub $0010.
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

std::optional<std::string> CogRamDifference(const VerilogChip& v, const SimChip& e, const CogRams& before) {
  CogRams now = CogRamsOf(v);
  for (int cog = 0; cog < kCogs; ++cog) {
    // Only the two snapshots are compared, so a long changed and restored in between counts as
    // still. One changed long leaves out the whole cog.
    if (!(v.LoadedCogs() >> cog & 1) || now[static_cast<size_t>(cog)] != before[static_cast<size_t>(cog)]) continue;
    // The mask keeps the address within cog RAM when the counter is 0.
    uint32_t inFlight = p8x32a::DestOf(v.CogRam(cog, (v.CogPc(cog) - 1) & p8x32a::kCogAddressMask));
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

// A record as the Verilog makes it, one change a clock: the last of each
// clock's changes, and none for a clock that ends at the levels it began
// with (the virtual chip tells the devices of the writes of one edge one
// after another).
std::vector<PinChange> OnePerClock(const std::vector<PinChange>& changes) {
  std::vector<PinChange> kept;
  for (size_t k = 0; k < changes.size(); ++k) {
    // Needs the record in clock order. This comes before the levels test: with A kept from clock
    // 10, then B and A at 20, B is skipped here and A dropped below as no change.
    if (k + 1 < changes.size() && changes[k + 1].clock == changes[k].clock) continue;
    if (!kept.empty() && kept.back().levels == changes[k].levels) continue;
    kept.push_back(changes[k]);
  }
  return kept;
}

}  // namespace

std::optional<std::string> PinChangeDifference(const std::vector<PinChange>& v, const std::vector<PinChange>& e,
                                               uint64_t& clock) {
  const std::vector<PinChange> vs = OnePerClock(v), es = OnePerClock(e);
  size_t i = 0;
  while (i < vs.size() && i < es.size() && vs[i] == es[i]) ++i;
  if (i == vs.size() && i == es.size()) return std::nullopt;
  // A record that has ended counts as the latest possible clock, so the other's next change is
  // named: changes at 10, 20, 30 against 10, 20 give 30. `clock` is left alone when the records
  // match.
  uint64_t vc = i < vs.size() ? vs[i].clock : ~0ull;
  uint64_t ec = i < es.size() ? es[i].clock : ~0ull;
  clock = std::min(vc, ec);
  return "the pins change differently from clock " + std::to_string(clock);
}

// Replaces any difference noted before, so callers stop at the first.
void Differ(CosimResult& result, uint64_t clock, std::string what) {
  result.agree = false;
  result.clock = clock;
  result.difference = std::move(what);
}

bool CompareEveryClock(ChipPair& chips, uint64_t until, CosimResult& result) {
  // Compared before the first step too, so a difference already present is reported at the current
  // clock, even if `until` is reached.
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
