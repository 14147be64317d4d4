#pragma once
// Serves a serial line on the pseudo-terminal in real time: what the
// debugger writes goes to the far end, the far end runs up to the wall
// clock, and what it has sent by then is written back. A change of the
// port's DTR line (see PtyLink) reaches the far end at the time it is seen.

#include <cstdint>
#include <vector>

#include "core/clock.h"
#include "sim/link/pty_link.h"
#include "sim/board/serial_end.h"

namespace owlet::sim {

class PtyServer {
public:
  PtyServer(PtyLink& link, SerialEnd& end, const Clock& clock) : link_(link), end_(end), clock_(clock) {}

  // Waits at most timeoutMs for the debugger, then moves bytes both ways and
  // runs the far end to the current time, or for as long as a round of
  // serving allows when its chip is slower than real time.
  void ServeOnce(int timeoutMs);

private:
  void ReadFromDebugger();
  void WriteToDebugger();
  void FollowDtr();

  PtyLink& link_;
  SerialEnd& end_;
  const Clock& clock_;
  // Bytes the pseudo-terminal could not take yet (nobody is reading).
  std::vector<uint8_t> outbox_;
  bool dtr_ = true;
};

}  // namespace owlet::sim
