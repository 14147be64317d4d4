#pragma once
// --build-image: a bootable program image of a source: a Spin program
// compiled with its objects, or a DAT source of the examples' form with the
// debug kernel.

#include "sim/cli/options.h"

namespace owlet::sim::cli {

// Writes the image to options.output; returns the exit code.
int BuildImage(const Options& options);

}  // namespace owlet::sim::cli
