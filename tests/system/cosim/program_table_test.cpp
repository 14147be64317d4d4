// SPDX-License-Identifier: GPL-3.0-or-later
// The table of test programs on the Verilog model alone: each assembles, runs
// and leaves the values noted with it.
#include <gtest/gtest.h>

#include "tests/system/cosim/program_table.h"
#include "tests/system/cosim/verilog_chip.h"

namespace owlet::cosim {
namespace {

const std::vector<TableProgram>& Table() {
  static const std::vector<TableProgram> table = ProgramTable(OWLET_FIXTURES);
  return table;
}

class TableOnVerilog : public testing::TestWithParam<size_t> {};

TEST_P(TableOnVerilog, RunsAndGivesTheNotedValues) {
  const TableProgram& t = Table()[GetParam()];
  SCOPED_TRACE(t.program.name);
  RomImage rom = RomImage();
  rom.PutBooter(t.program.cog0);
  VerilogChip chip(rom);
  chip.SetExternalPins(t.program.external);
  chip.PowerUp(t.program.hub);
  chip.Run(t.program.clocks);
  for (const HubCheck& check : t.verilog)
    EXPECT_EQ(chip.HubLong(check.address), check.value) << "hub $" << std::hex << check.address;
  // Every program leaves a trace of its run in hub RAM.
  std::vector<uint8_t> before = t.program.hub;
  before.resize(kHubRamBytes, 0);
  EXPECT_FALSE(std::equal(before.begin(), before.end(), chip.HubRam().begin()));
}

INSTANTIATE_TEST_SUITE_P(Programs, TableOnVerilog, testing::Range<size_t>(0, Table().size()));

}  // namespace
}  // namespace owlet::cosim
