// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PC's transmitter on the Verilog chip's P31, as sim/board's UART device
// drives the virtual chip's: bytes framed by sim/board's UartTransmitter at the
// line's baud rate, timed in chip clocks by the clock rate that the chip's
// clock mode gives with the board's crystal. The line idles high. A reboot
// is not followed (the line's clocks go on counting across it).

#include <cstdint>
#include <span>

#include "sim/board/uart.h"
#include "tests/system/cosim/verilog_chip.h"

namespace owlet::cosim {

class SerialInput {
public:
  SerialInput(VerilogChip& chip, int64_t xinHz, uint32_t baud = sim::kDefaultBaud);

  // Bytes onto P31 from `clock` (not before the chip's current clock) on,
  // after those still waiting.
  void Send(std::span<const uint8_t> bytes, uint64_t clock);
  // Puts the line's level during the chip's current clock on P31: called
  // after every Step, and after a Send for the current clock.
  void Drive();

private:
  uint64_t ClockHz() const;

  VerilogChip& chip_;
  int64_t xinHz_;
  sim::UartTransmitter transmitter_;
};

}  // namespace owlet::cosim
