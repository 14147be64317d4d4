// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the virtual chip is known to part from the Verilog (reported to its
// developers): the tests and the sweep expect that difference, at that
// clock, so they fail once the virtual chip is mended, and the entry has to go.

#include <cstdint>
#include <string>

namespace owlet::cosim {

struct KnownDifference {
  const char* program;  // the program's name (CosimProgram::name)
  uint64_t clock;       // the first clock at which the chips differ
  const char* why;
};

// The known difference of the program of that name, if it has one.
const KnownDifference* KnownDifferenceFor(const std::string& program);

}  // namespace owlet::cosim
