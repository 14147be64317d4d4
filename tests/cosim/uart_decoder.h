#pragma once
// Reads what a serial transmitter sends on a pin from the pin's level, clock
// by clock: idle high, a start bit, 8 data bits (least significant first), a
// stop bit. Each bit is sampled in its middle, timed from the start bit's
// falling edge.

#include <cstdint>
#include <vector>

namespace owlet::cosim {

class UartDecoder {
public:
  explicit UartDecoder(double clocksPerBit) : clocksPerBit_(clocksPerBit) {}

  void Sample(uint64_t clock, bool level);

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  // The clock of each byte's start edge.
  const std::vector<uint64_t>& StartClocks() const { return starts_; }
  // Bytes whose stop bit was low (they are kept in Bytes() all the same).
  int FramingErrors() const { return framingErrors_; }

private:
  double clocksPerBit_;
  bool receiving_ = false;
  bool idle_ = false;  // the line has been high since the last byte
  uint64_t start_ = 0;
  int bit_ = 0;
  uint32_t shift_ = 0;
  std::vector<uint8_t> bytes_;
  std::vector<uint64_t> starts_;
  int framingErrors_ = 0;
};

}  // namespace owlet::cosim
