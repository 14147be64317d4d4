#pragma once
// --build-image: a source of the examples' form as a bootable program image
// with the debug kernel.

#include "sim/cli/options.h"

namespace owlet::sim::cli {

// Writes the image to options.output; returns the exit code.
int BuildImage(const Options& options);

}  // namespace owlet::sim::cli
