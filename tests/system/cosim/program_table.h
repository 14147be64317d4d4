// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of test programs: one or more for each rule of the chip that the
// sim has to follow, each run in both chips. Every program writes what it
// observes to hub RAM from $7000 on, so that the comparison of hub RAM sees
// it; the values the Verilog gives for a few of them are noted with the
// program.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/system/cosim/cosim_program.h"

namespace owlet::cosim {

// A value the Verilog leaves in hub RAM at the end of the program.
struct HubCheck {
  uint32_t address;
  uint32_t value;
};

struct TableProgram {
  CosimProgram program;
  std::vector<HubCheck> verilog;
};

// Every program of the table, assembled; program images from `fixtures`
// (tests/fixtures) are booted as the booter leaves them.
std::vector<TableProgram> ProgramTable(const std::string& fixtures);

}  // namespace owlet::cosim
