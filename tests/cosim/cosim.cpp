// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/cosim/cosim.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>

#include "sim/board/uart.h"
#include "tests/cosim/engine_chip.h"
#include "tests/cosim/verilog_chip.h"

namespace owlet::cosim {
namespace {

constexpr int kSerialPin = 30;

std::string Hex(uint32_t value, int digits = 8) {
  char text[16];
  std::snprintf(text, sizeof text, "$%0*X", digits, value);
  return text;
}

std::string Versus(const char* what, uint32_t verilog, uint32_t engine, int digits = 8) {
  return std::string(what) + ": Verilog " + Hex(verilog, digits) + ", engine " + Hex(engine, digits);
}

// What differs between the two chips now, if anything: the first of the
// pins, the clock mode, hub RAM (the first long that differs).
std::optional<std::string> StateDifference(const VerilogChip& v, const EngineChip& e) {
  if (v.Pins() != e.Pins()) return Versus("pin levels", v.Pins(), e.Pins());
  if (v.PinDir() != e.PinDir()) return Versus("pin directions", v.PinDir(), e.PinDir());
  if (v.PinOut() != e.PinOut()) return Versus("pin outputs", v.PinOut(), e.PinOut());
  if (v.ClockMode() != e.ClockMode()) return Versus("clock mode", v.ClockMode(), e.ClockMode(), 2);
  const auto& vh = v.HubRam();
  const auto& eh = e.HubRam();
  if (std::memcmp(vh.data(), eh.data(), vh.size()) == 0) return std::nullopt;
  for (uint32_t a = 0; a < kHubRamBytes; a += 4) {
    if (std::memcmp(&vh[a], &eh[a], 4) != 0)
      return Versus(("hub " + Hex(a, 4)).c_str(), v.HubLong(a), e.HubLong(a));
  }
  return std::nullopt;
}

// A cog's RAM as the Verilog holds it, all eight.
using CogRams = std::array<std::array<uint32_t, 512>, kCogs>;

CogRams CogRamsOf(const VerilogChip& v) {
  CogRams rams;
  for (int cog = 0; cog < kCogs; ++cog)
    for (uint32_t a = 0; a < 512; ++a) rams[static_cast<size_t>(cog)][a] = v.CogRam(cog, a);
  return rams;
}

// The engine shows a cog's RAM as it is once the instruction in flight has
// finished, a wait's result included, while the Verilog writes it at the
// instruction's end; neither shows what a program could see of a cog that
// loads or stands stopped. So cog RAM is compared for the cogs that run,
// their load done, and whose RAM has stood still in the Verilog over the
// last clocks (longer than any instruction but a wait), all but the
// destination of the instruction in flight (the Verilog's program counter is
// one past it).
constexpr uint64_t kSettledClocks = 64;

std::optional<std::string> CogRamDifference(const VerilogChip& v, const EngineChip& e, const CogRams& before) {
  CogRams now = CogRamsOf(v);
  for (int cog = 0; cog < kCogs; ++cog) {
    if (!(v.LoadedCogs() >> cog & 1) || now[static_cast<size_t>(cog)] != before[static_cast<size_t>(cog)]) continue;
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

// The first place where two records of pin changes part.
std::optional<std::string> PinChangeDifference(const std::vector<PinChange>& v, const std::vector<PinChange>& e,
                                               uint64_t& clock) {
  size_t n = std::min(v.size(), e.size());
  size_t k = 0;
  while (k < n && v[k] == e[k]) ++k;
  if (k == v.size() && k == e.size()) return std::nullopt;
  uint64_t vc = k < v.size() ? v[k].clock : ~0ull;
  uint64_t ec = k < e.size() ? e[k].clock : ~0ull;
  clock = std::min(vc, ec);
  return "the pins change differently from clock " + std::to_string(clock);
}

// Both chips from the same power-up.
struct Chips {
  Chips(const RomImage& rom, const CosimProgram& program) : verilog(rom), engine(rom) {
    verilog.SetExternalPins(program.external);
    engine.SetExternalPins(program.external);
    verilog.PowerUp(program.hub);
    engine.PowerUp(program.hub);
    initial = verilog.Pins();
    last = initial;
  }

  // One clock of the Verilog, recording its pin changes.
  void StepVerilog() {
    verilog.Step();
    if (verilog.Pins() != last) {
      last = verilog.Pins();
      changes.push_back({verilog.Clock(), last});
    }
  }

  VerilogChip verilog;
  EngineChip engine;
  uint32_t initial = 0;
  uint32_t last = 0;
  std::vector<PinChange> changes;
};

void Differ(CosimResult& result, uint64_t clock, std::string what) {
  result.agree = false;
  result.clock = clock;
  result.difference = std::move(what);
}

// Clock by clock up to `until`; true while the chips agree.
bool CompareEveryClock(Chips& chips, uint64_t until, CosimResult& result) {
  if (auto d = StateDifference(chips.verilog, chips.engine)) {
    Differ(result, 0, *d);
    return false;
  }
  while (chips.verilog.Clock() < until) {
    chips.StepVerilog();
    chips.engine.RunUntil(chips.verilog.Clock());
    if (auto d = StateDifference(chips.verilog, chips.engine)) {
      Differ(result, chips.verilog.Clock(), *d);
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<uint8_t> DecodeSerial(const std::vector<PinChange>& changes, uint32_t initial, int pin,
                                  uint64_t clockHz, uint64_t end) {
  sim::UartReceiver uart;
  uart.Observe(0, (initial >> pin) & 1, clockHz);
  for (const PinChange& change : changes) uart.Observe(change.clock, (change.levels >> pin) & 1, clockHz);
  uart.AdvanceTo(end);
  std::vector<uint8_t> bytes(static_cast<size_t>(uart.Available()));
  uart.Take(bytes.data(), static_cast<int>(bytes.size()));
  return bytes;
}

CosimResult Cosimulate(const CosimProgram& program, Granularity granularity, uint64_t checkpointClocks) {
  CosimResult result;
  CogRams settled{};
  RomImage rom;
  rom.PutBooter(program.cog0);
  Chips chips(rom, program);
  if (granularity == Granularity::kEveryClock) {
    if (CompareEveryClock(chips, program.clocks - std::min(program.clocks, kSettledClocks), result)) {
      settled = CogRamsOf(chips.verilog);
      CompareEveryClock(chips, program.clocks, result);
    }
  } else {
    std::optional<uint64_t> suspect;
    for (uint64_t at = 0; at < program.clocks && !suspect;) {
      at = std::min(program.clocks, at + checkpointClocks);
      while (chips.verilog.Clock() < at) {
        if (chips.verilog.Clock() + kSettledClocks == program.clocks) settled = CogRamsOf(chips.verilog);
        chips.StepVerilog();
      }
      chips.engine.RunUntil(at);
      uint64_t clock = at;
      if (PinChangeDifference(chips.changes, chips.engine.PinChanges(), clock) ||
          StateDifference(chips.verilog, chips.engine))
        suspect = at;
    }
    if (suspect) {
      // Find the first clock, and what differs there, clock by clock.
      Chips replay(rom, program);
      if (CompareEveryClock(replay, *suspect, result))
        Differ(result, *suspect, "the chips differ at a checkpoint but not clock by clock");
    }
  }
  result.pinChanges = chips.changes.size();
  if (result.agree) {
    if (auto d = CogRamDifference(chips.verilog, chips.engine, settled)) Differ(result, program.clocks, *d);
  }
  if (program.serialClockHz > 0) {
    result.serial = DecodeSerial(chips.changes, chips.initial, kSerialPin, program.serialClockHz,
                                 chips.verilog.Clock());
    std::vector<uint8_t> engineSerial = DecodeSerial(chips.engine.PinChanges(), chips.initial, kSerialPin,
                                                     program.serialClockHz, chips.verilog.Clock());
    if (result.agree && engineSerial != result.serial)
      Differ(result, program.clocks,
             "P30 sent " + std::to_string(result.serial.size()) + " bytes in the Verilog, " +
                 std::to_string(engineSerial.size()) + " in the engine, not the same");
  }
  return result;
}

}  // namespace owlet::cosim
