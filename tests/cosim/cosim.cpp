// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/cosim/cosim.h"

#include <algorithm>
#include <optional>

#include "tests/cosim/chip_pair.h"
#include "tests/cosim/serial_tap.h"

namespace owlet::cosim {
namespace {

constexpr int kSerialPin = 30;

}  // namespace

// Works from recorded changes and the level before the first of them, so the same decoding serves
// both chips after the run is over.
std::vector<uint8_t> DecodeSerial(const std::vector<PinChange>& changes, uint32_t initial, int pin,
                                  uint64_t clockHz, uint64_t end) {
  SerialTap tap(pin, initial, clockHz);
  tap.Follow(changes, end);
  std::vector<uint8_t> bytes;
  for (const SerialByte& b : tap.Bytes()) bytes.push_back(b.value);
  return bytes;
}

// Runs the program on both chips and reports the first difference found. Comparing every clock is
// direct; otherwise the chips are compared at checkpoints, and a mismatch is replayed from
// power-up on a fresh pair to find its exact clock.
CosimResult Cosimulate(const CosimProgram& program, Granularity granularity, uint64_t checkpointClocks) {
  CosimResult result;
  CogRams settled{};
  RomImage rom;
  rom.PutBooter(program.cog0);
  ChipPair chips(rom, program);
  if (granularity == Granularity::kEveryClock) {
    // The run is split so that cog RAM can be copied kSettledClocks before the end. The min keeps
    // the unsigned subtraction from wrapping in a shorter program, which then splits at clock 0.
    if (CompareEveryClock(chips, program.clocks - std::min(program.clocks, kSettledClocks), result)) {
      settled = CogRamsOf(chips.verilog);
      CompareEveryClock(chips, program.clocks, result);
    }
  } else {
    std::optional<uint64_t> suspect;
    for (uint64_t at = 0; at < program.clocks && !suspect;) {
      // The last stretch is cut to end at program.clocks: 1000 clocks with checkpoints of 300 are
      // compared at 300, 600, 900 and 1000. checkpointClocks must be above zero, or the loop does
      // not advance.
      at = std::min(program.clocks, at + checkpointClocks);
      while (chips.verilog.Clock() < at) {
        if (chips.verilog.Clock() + kSettledClocks == program.clocks) settled = CogRamsOf(chips.verilog);
        chips.StepVerilog();
      }
      chips.RunEngine(at);
      uint64_t clock = at;
      // The pin history is compared as well as the state, because a pulse that begins and ends
      // between two checkpoints leaves equal levels behind.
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
    // Cog RAM is compared last, and only if nothing else differed, so it does not replace an
    // earlier finding.
    if (auto d = CogRamDifference(chips.verilog, chips.sim, settled)) Differ(result, program.clocks, *d);
  }
  if (program.serialClockHz > 0) {
    result.serial = DecodeSerial(chips.changes, chips.initial, kSerialPin, program.serialClockHz,
                                 chips.verilog.Clock());
    // Both decodings end at the Verilog's clock, which lies before program.clocks if the
    // comparison stopped early.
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
