// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A seeded random Spin program: top.spin and the children it names (none,
// one or two, the second perhaps naming the first too), with the files their
// DAT includes. The same seed gives the same files with every compiler.

#include <cstdint>
#include <string>
#include <vector>

namespace owlet::random_spin {

struct ProgramFile {
  std::string name;  // "top.spin", "child0.spin", "top_3.bin"
  std::string bytes;
};

std::vector<ProgramFile> RandomSpinProgram(uint64_t seed);

}  // namespace owlet::random_spin
