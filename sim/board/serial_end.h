#pragma once
// The far end of the serial line that the pseudo-terminal serves, or that a
// test reaches in-process through SimSerialPort: the kernel stand-in, or the
// whole chip with its serial pins.

#include <cstdint>
#include <functional>
#include <limits>

namespace owlet::sim {

// Asked by an end between two slices of its chip's work: whether the caller
// still has time for another.
using TimeLeft = std::function<bool()>;
// How far an end runs its chip between two of those questions: about a
// millisecond of an 80 MHz chip.
inline constexpr uint64_t kSliceClocks = 100'000;

class SerialEnd {
public:
  virtual ~SerialEnd() = default;
  // Bytes from the debugger, arriving at the end's current time.
  virtual void Receive(const uint8_t* data, int n) = 0;
  // How many more bytes Receive takes now. An end that holds what the host
  // writes until the line has carried it holds no more than a real port's
  // buffers do; its callers give it no more than this, so a writer waits as
  // it would at a real port and nothing it writes is lost.
  virtual int Room() const { return std::numeric_limits<int>::max(); }
  // Runs up to the wall-clock time nowUs.
  virtual void AdvanceTo(int64_t nowUs) = 0;
  // The same for a server in real time: the chip runs a slice (a fixed
  // number of its clocks) at a time for as long as timeLeft() says yes, asked
  // before each slice. When that ends before nowUs, the end falls behind the
  // wall clock: the chip goes on from where it stopped, as a host too slow for
  // the chip's clock makes it, while the line keeps the wall clock's time.
  // So a call takes a bounded time whatever the chip's speed, and the line,
  // a stop and the signals are served between calls.
  virtual void AdvanceWithin(int64_t nowUs, const TimeLeft& /*timeLeft*/) { AdvanceTo(nowUs); }
  // The bytes that have come out by now, and taking up to n of them.
  virtual int Available() = 0;
  virtual int Take(uint8_t* buffer, int n) = 0;
  // The port's DTR line raised or dropped (a board wires it to the chip's
  // reset); an end without such wiring ignores it.
  virtual void SetDtr(bool /*raised*/) {}
};

}  // namespace owlet::sim
