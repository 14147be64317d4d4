// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs one program in the Verilog model and in the virtual chip from the same
// power-up and compares what a board would show: hub RAM, the 32 pins (their
// levels, and the outputs and directions the cogs drive), the clock mode and
// what P30 sends; at the end, every cog's RAM as well.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/system/cosim/cosim_program.h"
#include "tests/system/cosim/pin_change.h"

namespace owlet::cosim {

// Short stretches are compared clock by clock; long ones by every pin change
// and by the rest at checkpoints (a difference there is replayed clock by
// clock to find its first clock).
enum class Granularity { kEveryClock, kCheckpoints };

struct CosimResult {
  bool agree = true;
  uint64_t clock = 0;          // the first clock at which the chips differ
  std::string difference;      // what differs at that clock
  std::vector<uint8_t> serial; // what the Verilog sent on P30
  size_t pinChanges = 0;       // how often the Verilog's pins changed
};

CosimResult Cosimulate(const CosimProgram& program, Granularity granularity, uint64_t checkpointClocks = 65536);

// "NAME: the chips differ from clock N on: ...", for a test's failure.
std::string Report(const CosimProgram& program, const CosimResult& result);

// The bytes a serial line on `pin` carried at 115200 baud, read from a
// record of pin changes that starts with `initial` levels at clock 0 and
// ends at `end`, the chip running at clockHz.
std::vector<uint8_t> DecodeSerial(const std::vector<PinChange>& changes, uint32_t initial, int pin,
                                  uint64_t clockHz, uint64_t end);

}  // namespace owlet::cosim
