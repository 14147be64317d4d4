#pragma once
// Serving the far end of the serial line on the COM<n> pseudo-terminal
// until SIGINT or SIGTERM.

#include <functional>
#include <string>

#include "sim/board/serial_end.h"

namespace owlet::sim::cli {

struct ServeSetup {
  int port = 6;
  bool fast = false;             // no waiting for the debugger between slices
  std::string watched;           // a file whose change calls reload
  std::function<void()> reload;  // also on SIGHUP
  std::function<bool()> busy;    // whether an unpaced end has work to do
};

// Returns the program's exit code.
int ServeOnPty(SerialEnd& end, const ServeSetup& setup);

}  // namespace owlet::sim::cli
