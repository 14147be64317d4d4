// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a chip sends on a serial line, read from the record of its pin
// changes by sim/board's UART receiver as the PC takes it, with the clock of
// each byte. Follows a record that grows, a stretch at a time.

#include <cstdint>
#include <vector>

#include "sim/board/uart.h"
#include "tests/system/cosim/pin_change.h"

namespace owlet::cosim {

struct SerialByte {
  uint8_t value = 0;
  uint64_t clock = 0;  // the first clock at which the PC's receiver has it:
                       // the one after the middle of its stop bit
  bool operator==(const SerialByte&) const = default;
};

class SerialTap {
public:
  // The line on `pin` of a record that starts with `initial` levels at
  // clock 0, the chip running at clockHz, 115200 baud.
  SerialTap(int pin, uint32_t initial, uint64_t clockHz);

  // Reads the line up to and including `clock` (never less than before),
  // the record holding every change up to there.
  void Follow(const std::vector<PinChange>& changes, uint64_t clock);
  const std::vector<SerialByte>& Bytes() const { return bytes_; }

private:
  int pin_;
  uint64_t clockHz_;
  sim::UartReceiver receiver_;
  size_t next_ = 0;   // the first change not read yet
  uint64_t read_ = 0; // the line is read up to this clock
  std::vector<SerialByte> bytes_;
};

}  // namespace owlet::cosim
