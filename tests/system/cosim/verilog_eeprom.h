// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board's EEPROM beside the Verilog chip, as sim/board's EEPROM device
// sits on the virtual chip's pins: the same 24LC256 model (sim/board's
// I2cEeprom) on P28 (SCL) and P29 (SDA), its output put on P29 during each
// clock and the bus it sees read after each clock, timed by the clock rate
// that the chip's clock mode gives with the board's crystal.

#include <cstdint>
#include <span>

#include "sim/board/eeprom.h"
#include "tests/system/cosim/verilog_chip.h"

namespace owlet::cosim {

class VerilogEeprom {
public:
  VerilogEeprom(VerilogChip& chip, int64_t xinHz, std::span<const uint8_t> content);

  // Called after every Step.
  void Drive();
  const sim::I2cEeprom& Eeprom() const { return eeprom_; }

private:
  VerilogChip& chip_;
  int64_t xinHz_;
  sim::I2cEeprom eeprom_;
  uint32_t seen_;  // the bus pins as the EEPROM saw them last
};

}  // namespace owlet::cosim
