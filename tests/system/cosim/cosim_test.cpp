// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual Propeller against the chip's own Verilog: the table of test
// programs and the golden image clock by clock or at checkpoints, and seeded
// random programs clock by clock. A failure names the first clock at which
// the chips differ and what differs; a random program replays from its seed
// (scripts/cosim-sweep.sh).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "toolchain/kernel_image/debug_image.h"

#include "tests/system/cosim/booted_hub.h"
#include "tests/system/cosim/cosim.h"
#include "tests/system/cosim/sim_chip.h"
#include "tests/system/cosim/known_differences.h"
#include "tests/system/cosim/polling_program.h"
#include "tests/system/cosim/program_table.h"
#include "tests/system/cosim/random_program.h"

namespace owlet::cosim {
namespace {

const std::vector<TableProgram>& Table() {
  static const std::vector<TableProgram> table = ProgramTable(OWLET_FIXTURES);
  return table;
}

// Checks a comparison: agreement, or the known difference.
void ExpectAgreement(const CosimProgram& program, const CosimResult& result) {
  if (const KnownDifference* known = KnownDifferenceFor(program.name)) {
    EXPECT_FALSE(result.agree) << program.name << " agrees now: remove it from the known differences";
    EXPECT_EQ(result.clock, known->clock) << Report(program, result);
    std::printf("known difference: %s (%s)\n", Report(program, result).c_str(), known->why);
    return;
  }
  EXPECT_TRUE(result.agree) << Report(program, result);
}

class TableCosim : public testing::TestWithParam<size_t> {};

TEST_P(TableCosim, AgreesWithTheVerilogClockByClock) {
  const CosimProgram& program = Table()[GetParam()].program;
  ExpectAgreement(program, Cosimulate(program, Granularity::kEveryClock));
}

// The virtual chip alone leaves the values the Verilog gives (program_table_test
// checks them on the Verilog model).
TEST_P(TableCosim, TheEngineLeavesTheVerilogsValues) {
  const TableProgram& t = Table()[GetParam()];
  if (const KnownDifference* known = KnownDifferenceFor(t.program.name))
    GTEST_SKIP() << "a known difference, which the comparison expects: " << known->why;
  RomImage rom;
  rom.PutBooter(t.program.cog0);
  SimChip sim(rom);
  sim.SetExternalPins(t.program.external);
  sim.PowerUp(t.program.hub);
  sim.RunUntil(t.program.clocks);
  for (const HubCheck& check : t.verilog)
    EXPECT_EQ(sim.HubLong(check.address), check.value) << t.program.name << ": hub $" << std::hex << check.address;
}

INSTANTIATE_TEST_SUITE_P(Programs, TableCosim, testing::Range<size_t>(0, Table().size()));

// The golden image to its last byte: the ROM's Spin interpreter in cog 0,
// the serial driver and the squarer in two more cogs.
TEST(HelloCosim, SendsItsTextAtTheVerilogsClocks) {
  image::ProgramImage image = BootedImage(std::string(OWLET_FIXTURES) + "/boot/hello.binary");
  std::vector<uint8_t> text = ReadFileBytes(std::string(OWLET_FIXTURES) + "/boot/hello.serial.txt");
  CosimProgram program;
  program.name = "hello.binary";
  program.cog0 = LaunchProgram();
  program.hub = image.hubRam;
  program.external = 1u << 31 | 1u << 30;
  program.clocks = 3'100'000;  // the Verilog sends the last byte by clock 2 970 804
  program.serialClockHz = image.header.clockHz;
  CosimResult result = Cosimulate(program, Granularity::kCheckpoints);
  EXPECT_TRUE(result.agree) << Report(program, result);
  EXPECT_EQ(std::string(result.serial.begin(), result.serial.end()), std::string(text.begin(), text.end()));
}

// An image with the debug kernel (kernel/), as --build-image makes it: the
// interpreter hands cog 0 to the monitor, which starts the code in cog 1;
// then the monitor waits for a start bit and the stub pauses between its
// looks at the mailbox, alike in both chips.
TEST(KernelCosim, TheDebugImageBootsAndWaitsAsOnTheVerilog) {
  std::ifstream in(std::string(OWLET_EXAMPLES) + "/blink.spin", std::ios::binary);
  std::stringstream source;
  source << in.rdbuf();
  std::string error;
  std::optional<std::vector<uint8_t>> image = image::BuildDebugImage(pasm::Assemble(source.str()), 0, error);
  ASSERT_TRUE(image) << error;
  CosimProgram program;
  program.name = "blink.spin with the debug kernel";
  program.cog0 = LaunchProgram();
  program.hub = image::DownloadedHubRam(*image);
  program.external = 1u << 31;  // the PC's line idles high; P30 is the monitor's
  program.clocks = 1'000'000;
  CosimResult result = Cosimulate(program, Granularity::kCheckpoints);
  ExpectAgreement(program, result);
  EXPECT_EQ(result.pinChanges, 1u) << "the monitor drives P30 high and keeps it there";
}

class RandomCosim : public testing::TestWithParam<uint64_t> {};

TEST_P(RandomCosim, AgreesWithTheVerilogClockByClock) {
  CosimProgram program = RandomProgram(GetParam());
  ExpectAgreement(program, Cosimulate(program, Granularity::kEveryClock));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomCosim, testing::Range<uint64_t>(1, 301));

// Cogs that poll hub RAM, which the virtual chip lets rest, woken by the
// others' accesses at random clocks.
class PollingCosim : public testing::TestWithParam<uint64_t> {};

TEST_P(PollingCosim, AgreesWithTheVerilogClockByClock) {
  CosimProgram program = PollingProgram(GetParam());
  ExpectAgreement(program, Cosimulate(program, Granularity::kEveryClock));
}

INSTANTIATE_TEST_SUITE_P(Seeds, PollingCosim, testing::Range<uint64_t>(1, 101));

}  // namespace
}  // namespace owlet::cosim
