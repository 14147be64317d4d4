#pragma once
// owlet-sim with a program image: the whole chip booted from it.

#include "sim/cli/options.h"

namespace owlet::sim::cli {

// Serves the chip's serial line on COM<n>, or with --run runs the chip
// headless with what P30 sends going to standard output; returns the
// program's exit code (1 for an image that cannot be booted).
int RunImage(const Options& options);

}  // namespace owlet::sim::cli
