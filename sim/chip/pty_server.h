#pragma once
// Serves the kernel protocol on the pseudo-terminal in real time: what the
// debugger writes goes to the engine, the engine runs up to the wall clock,
// and what it has sent by then is written back.

#include <cstdint>
#include <vector>

#include "core/clock.h"
#include "sim/chip/kernel_engine.h"
#include "sim/chip/pty_link.h"

namespace owlet::sim {

class PtyServer {
public:
  PtyServer(PtyLink& link, KernelEngine& engine, const Clock& clock)
      : link_(link), engine_(engine), clock_(clock) {}

  // Waits at most timeoutMs for the debugger, then moves bytes both ways and
  // runs the engine to the current time.
  void ServeOnce(int timeoutMs);

private:
  void ReadFromDebugger();
  void WriteToDebugger();

  PtyLink& link_;
  KernelEngine& engine_;
  const Clock& clock_;
  // Bytes the pseudo-terminal could not take yet (nobody is reading).
  std::vector<uint8_t> outbox_;
};

}  // namespace owlet::sim
