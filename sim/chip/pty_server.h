#pragma once
// Serves a serial line on the pseudo-terminal in real time: what the
// debugger writes goes to the far end, the far end runs up to the wall
// clock, and what it has sent by then is written back.

#include <cstdint>
#include <vector>

#include "core/clock.h"
#include "sim/chip/pty_link.h"

namespace owlet::sim {

// The far end of the line: the kernel stand-in, or the whole chip with its
// serial pins.
class SerialEnd {
public:
  virtual ~SerialEnd() = default;
  // Bytes from the debugger, arriving at the end's current time.
  virtual void Receive(const uint8_t* data, int n) = 0;
  // Runs up to the wall-clock time nowUs.
  virtual void AdvanceTo(int64_t nowUs) = 0;
  // Takes up to n of the bytes that have come out by now.
  virtual int Take(uint8_t* buffer, int n) = 0;
};

class PtyServer {
public:
  PtyServer(PtyLink& link, SerialEnd& end, const Clock& clock) : link_(link), end_(end), clock_(clock) {}

  // Waits at most timeoutMs for the debugger, then moves bytes both ways and
  // runs the far end to the current time.
  void ServeOnce(int timeoutMs);

private:
  void ReadFromDebugger();
  void WriteToDebugger();

  PtyLink& link_;
  SerialEnd& end_;
  const Clock& clock_;
  // Bytes the pseudo-terminal could not take yet (nobody is reading).
  std::vector<uint8_t> outbox_;
};

}  // namespace owlet::sim
