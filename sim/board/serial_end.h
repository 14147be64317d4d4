#pragma once
// The far end of the serial line that the pseudo-terminal serves, or that a
// test reaches in-process through SimSerialPort: the kernel stand-in, or the
// whole chip with its serial pins.

#include <cstdint>

namespace owlet::sim {

class SerialEnd {
public:
  virtual ~SerialEnd() = default;
  // Bytes from the debugger, arriving at the end's current time.
  virtual void Receive(const uint8_t* data, int n) = 0;
  // Runs up to the wall-clock time nowUs.
  virtual void AdvanceTo(int64_t nowUs) = 0;
  // The bytes that have come out by now, and taking up to n of them.
  virtual int Available() = 0;
  virtual int Take(uint8_t* buffer, int n) = 0;
  // The port's DTR line raised or dropped (a board wires it to the chip's
  // reset); an end without such wiring ignores it.
  virtual void SetDtr(bool /*raised*/) {}
};

}  // namespace owlet::sim
