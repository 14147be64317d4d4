// SPDX-License-Identifier: GPL-3.0-or-later
// The ROM's own booter on the chip's Verilog and on the virtual chip, each
// with the board's EEPROM beside it (sim/board's 24LC256 model on P28/P29):
// hello.binary loaded through P31 as the loader sends it, and hello.eeprom
// booted from the EEPROM. The pins must agree clock by clock (every change,
// and the rest at checkpoints) and the program must then send its text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/system/cosim/booted_hub.h"
#include "tests/system/cosim/cosim.h"
#include "toolchain/loader/booter_protocol.h"
#include "toolchain/loader/chip_loader.h"

namespace owlet::cosim {
namespace {

const std::string kBoot = std::string(OWLET_FIXTURES) + "/boot/";
// The pull-ups on P28..P31 (the EEPROM's bus and the idle line) and the
// crystal the program names.
constexpr uint32_t kPullUps = 0xF0000000u;
constexpr int64_t kCrystalHz = 5'000'000;
constexpr uint64_t kProgramClockHz = 80'000'000;

std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

CosimProgram OnBoard(const std::string& name) {
  CosimProgram program;
  program.name = name;
  program.romBooter = true;
  program.external = kPullUps;
  program.lineXinHz = kCrystalHz;
  program.serialClockHz = kProgramClockHz;
  return program;
}

// The loader's bytes once the booter listens (it runs from clock 8204),
// then the clocks of its answer while it takes the checksum of hub RAM
// (about 1.2 M clocks at RCFAST, some 1 150 bytes' time).
TEST(BooterCosim, ASerialLoadOfHelloRunsAsOnTheVerilog) {
  const std::vector<uint8_t> binary = ReadFileBytes(kBoot + "hello.binary");
  loader::LoadRequest request;
  request.image = binary;
  std::vector<uint8_t> bytes = loader::BooterBytes(request);
  bytes.insert(bytes.end(), 1300, loader::kClockByte);
  CosimProgram program = OnBoard("hello.binary loaded through the booter");
  program.lineBytes = {{20'000, bytes}};
  program.clocks = 9'500'000;
  const CosimResult result = Cosimulate(program, Granularity::kCheckpoints);
  EXPECT_TRUE(result.agree) << Report(program, result);
  EXPECT_TRUE(Text(result.serial).ends_with(Text(ReadFileBytes(kBoot + "hello.serial.txt"))))
      << "P30 at the program's rate: " << Text(result.serial);
}

// Nothing on the line: the booter gives up on a host after its wait and
// reads the EEPROM's 32 KB through its I2C code.
TEST(BooterCosim, AnEepromBootOfHelloRunsAsOnTheVerilog) {
  CosimProgram program = OnBoard("hello.eeprom booted from the EEPROM");
  program.eeprom = ReadFileBytes(kBoot + "hello.eeprom");
  program.clocks = 23'000'000;
  const CosimResult result = Cosimulate(program, Granularity::kCheckpoints, 1 << 20);
  EXPECT_TRUE(result.agree) << Report(program, result);
  EXPECT_EQ(Text(result.serial), Text(ReadFileBytes(kBoot + "hello.serial.txt")));
}

}  // namespace
}  // namespace owlet::cosim
