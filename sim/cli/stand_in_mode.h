#pragma once
// owlet-sim with a Spin source or a raw DAT image: the program in one cog,
// the built-in kernel stand-in answering the debugger.

#include "sim/cli/options.h"

namespace owlet::sim::cli {

// Serves the stand-in on COM<n>, or with --run runs it headless; returns
// the program's exit code.
int RunStandIn(const Options& options);

}  // namespace owlet::sim::cli
