// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Verilog model and the virtual chip from the same power-up, side by side: the
// Verilog stepped clock by clock with a record of its pin changes, the
// sim run up to a clock; optionally the PC's serial line into P31 of
// both, fed the same bytes at the same clocks; and what differs between the
// two.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/board/eeprom.h"
#include "sim/board/eeprom_device.h"
#include "sim/board/uart_device.h"
#include "tests/system/cosim/cosim.h"
#include "tests/system/cosim/sim_chip.h"
#include "tests/system/cosim/serial_input.h"
#include "tests/system/cosim/verilog_chip.h"
#include "tests/system/cosim/verilog_eeprom.h"

namespace owlet::cosim {

class ChipPair {
public:
  // With lineXinHz (or the program's), P31 is the PC's serial line into both
  // chips (idle high; the virtual chip's is sim/board's UART device), its
  // bits timed by the clock that the chips' clock mode gives with a crystal
  // of that rate; the program's bytes for it are sent.
  ChipPair(const RomImage& rom, const CosimProgram& program, std::optional<int64_t> lineXinHz = std::nullopt);
  ~ChipPair();
  ChipPair(const ChipPair&) = delete;
  ChipPair& operator=(const ChipPair&) = delete;

  // Bytes into P31 of both chips from `clock` (not before the Verilog's
  // clock) on. The line does not follow a reboot.
  void Send(uint64_t clock, std::vector<uint8_t> bytes);
  // Everything sent so far, for a replay.
  const std::vector<SerialSend>& Sent() const { return sent_; }

  // One clock of the Verilog, recording its pin changes.
  void StepVerilog();
  // The virtual chip up to `clock`.
  void RunEngine(uint64_t clock);

  // The devices on a virtual chip's pins, as a board has them.
  struct SimDevices {
    std::unique_ptr<sim::UartDevice> line;
    std::unique_ptr<sim::I2cEeprom> eeprom;
    std::unique_ptr<sim::EepromDevice> eepromPins;
  };
  // A virtual chip set up as a pair's: the program's hub RAM, external
  // levels, line and EEPROM, the devices returned.
  static SimDevices PowerUpSim(SimChip& chip, const CosimProgram& program, std::optional<int64_t> lineXinHz);

  VerilogChip verilog;
  SimChip sim;
  uint32_t initial = 0;            // the Verilog's pin levels at clock 0
  std::vector<PinChange> changes;  // the Verilog's pin changes since

private:
  void Record();

  uint32_t last_ = 0;
  std::unique_ptr<SerialInput> verilogLine_;
  std::unique_ptr<VerilogEeprom> verilogEeprom_;
  SimDevices simDevices_;
  std::vector<SerialSend> sent_;
};

// "$" and the value's hexadecimal digits, as the differences show values.
std::string Hex(uint32_t value, int digits = 8);

// What differs between the two chips now, if anything: the first of the
// pins, the clock mode, hub RAM (the first long that differs).
std::optional<std::string> StateDifference(const VerilogChip& v, const SimChip& e);

// The first place where two records of pin changes part, and its clock.
// Changes at one clock count as their last, and a clock that ends at the
// levels it began with as none (the virtual chip may tell a device's input
// and a cog's output, or two cogs' writes, apart at the same clock).
std::optional<std::string> PinChangeDifference(const std::vector<PinChange>& v, const std::vector<PinChange>& e,
                                               uint64_t& clock);

// Every cog's RAM as the Verilog holds it.
using CogRams = std::array<std::array<uint32_t, 512>, kCogs>;
CogRams CogRamsOf(const VerilogChip& v);

// The virtual chip shows a cog's RAM as it is once the instruction in flight has
// finished, a wait's result included, while the Verilog writes it at the
// instruction's end; neither shows what a program could see of a cog that
// loads or stands stopped. So cog RAM is compared for the cogs that run,
// their load done, and whose RAM has stood still in the Verilog over the
// last kSettledClocks (longer than any instruction but a wait): `before` is
// the Verilog's RAM that many clocks ago. The destination of the
// instruction in flight is left out (the Verilog's program counter is one
// past it).
inline constexpr uint64_t kSettledClocks = 64;
std::optional<std::string> CogRamDifference(const VerilogChip& v, const SimChip& e, const CogRams& before);

// Notes the first difference in the result.
void Differ(CosimResult& result, uint64_t clock, std::string what);

// Clock by clock up to `until`; true while the chips agree.
bool CompareEveryClock(ChipPair& chips, uint64_t until, CosimResult& result);

}  // namespace owlet::cosim
