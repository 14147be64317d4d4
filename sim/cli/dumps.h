#pragma once
// The memory dumps a headless run writes when it ends (--dump-cog,
// --dump-hub).

#include "sim/chip/chip.h"
#include "sim/cli/options.h"

namespace owlet::sim::cli {

// Writes the dumps asked for: the RAM of --cog (else defaultCog) and hub RAM.
// True when every one landed whole; each that did not is said, with the
// reason, on standard error, and a file it would have replaced stays as it was.
bool WriteDumps(const Options& options, Chip& chip, int defaultCog);

}  // namespace owlet::sim::cli
