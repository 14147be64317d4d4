#pragma once
// The notices owlet-sim gives once on standard error, the first time a
// program uses something the virtual chip does not reproduce.

#include "sim/chip/chip.h"

namespace owlet::sim::cli {

void ReportNotReproduced(NotReproduced what);

}  // namespace owlet::sim::cli
