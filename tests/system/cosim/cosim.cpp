// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/system/cosim/cosim.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "tests/system/cosim/chip_pair.h"
#include "tests/system/cosim/serial_tap.h"

namespace owlet::cosim {
namespace {

constexpr int kSerialPin = 30;

// The virtual chip alone, run to the end in one go as a program runs it:
// the comparison clock by clock runs it a clock at a time, which never lets
// a cog run ahead of the others nor the counters pass a stretch at once. It
// must change the pins at the Verilog's clocks and end as the Verilog does.
std::optional<std::string> WholeRunDifference(const RomImage& rom, const CosimProgram& program,
                                              const ChipPair& compared, const CogRams& settled, uint64_t& clock) {
  SimChip chip(rom);
  std::optional<int64_t> lineXinHz;
  if (program.lineXinHz > 0) lineXinHz = program.lineXinHz;
  ChipPair::SimDevices devices = ChipPair::PowerUpSim(chip, program, lineXinHz);
  for (const SerialSend& send : program.lineBytes) devices.line->Send(send.bytes, send.clock);
  const uint64_t end = compared.verilog.Clock();
  chip.RunUntil(end);
  // A change during the last clock reaches the devices (the record) only
  // once the chip runs on; the pins at the end are compared below.
  auto before = [end](std::vector<PinChange> changes) {
    std::erase_if(changes, [end](const PinChange& c) { return c.clock >= end; });
    return changes;
  };
  if (auto d = PinChangeDifference(before(compared.changes), before(chip.PinChanges()), clock)) return d;
  clock = end;
  if (auto d = StateDifference(compared.verilog, chip)) return d;
  return CogRamDifference(compared.verilog, chip, settled);
}

}  // namespace

std::vector<uint8_t> DecodeSerial(const std::vector<PinChange>& changes, uint32_t initial, int pin,
                                  uint64_t clockHz, uint64_t end) {
  SerialTap tap(pin, initial, clockHz);
  tap.Follow(changes, end);
  std::vector<uint8_t> bytes;
  for (const SerialByte& b : tap.Bytes()) bytes.push_back(b.value);
  return bytes;
}

std::string Report(const CosimProgram& program, const CosimResult& result) {
  return program.name + ": the chips differ from clock " + std::to_string(result.clock) + " on: " +
         result.difference;
}

CosimResult Cosimulate(const CosimProgram& program, Granularity granularity, uint64_t checkpointClocks) {
  CosimResult result;
  CogRams settled{};
  RomImage rom;
  if (!program.romBooter) rom.PutBooter(program.cog0);
  ChipPair chips(rom, program);
  if (granularity == Granularity::kEveryClock) {
    if (CompareEveryClock(chips, program.clocks - std::min(program.clocks, kSettledClocks), result)) {
      settled = CogRamsOf(chips.verilog);
      uint64_t clock = 0;
      // Cog RAM as the comparison clock by clock leaves it first: a
      // difference there is no fault of the run in one go.
      if (CompareEveryClock(chips, program.clocks, result)) {
        if (auto d = CogRamDifference(chips.verilog, chips.sim, settled))
          Differ(result, program.clocks, *d);
        else if (auto whole = WholeRunDifference(rom, program, chips, settled, clock))
          Differ(result, clock, "the virtual chip run in one go: " + *whole);
      }
    }
  } else {
    std::optional<uint64_t> suspect;
    for (uint64_t at = 0; at < program.clocks && !suspect;) {
      at = std::min(program.clocks, at + checkpointClocks);
      while (chips.verilog.Clock() < at) {
        if (chips.verilog.Clock() + kSettledClocks == program.clocks) settled = CogRamsOf(chips.verilog);
        chips.StepVerilog();
      }
      chips.RunEngine(at);
      uint64_t clock = at;
      if (PinChangeDifference(chips.changes, chips.sim.PinChanges(), clock) ||
          StateDifference(chips.verilog, chips.sim))
        suspect = at;
    }
    if (suspect) {
      // Find the first clock, and what differs there, clock by clock.
      ChipPair replay(rom, program);
      if (CompareEveryClock(replay, *suspect, result))
        Differ(result, *suspect, "the chips differ at a checkpoint but not clock by clock");
    }
  }
  result.pinChanges = chips.changes.size();
  if (result.agree) {
    if (auto d = CogRamDifference(chips.verilog, chips.sim, settled)) Differ(result, program.clocks, *d);
  }
  if (program.serialClockHz > 0) {
    result.serial = DecodeSerial(chips.changes, chips.initial, kSerialPin, program.serialClockHz,
                                 chips.verilog.Clock());
    std::vector<uint8_t> simSerial = DecodeSerial(chips.sim.PinChanges(), chips.initial, kSerialPin,
                                                     program.serialClockHz, chips.verilog.Clock());
    if (result.agree && simSerial != result.serial)
      Differ(result, program.clocks,
             "P30 sent " + std::to_string(result.serial.size()) + " bytes in the Verilog, " +
                 std::to_string(simSerial.size()) + " in the virtual chip, not the same");
  }
  return result;
}

}  // namespace owlet::cosim
