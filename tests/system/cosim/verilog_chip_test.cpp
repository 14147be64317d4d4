// SPDX-License-Identifier: GPL-3.0-or-later
// The Verilog model and its harness on their own: the ROM as the chip holds
// it, a program put in the booter's place running from reset, the reboot by
// clkset, and a real program image run by the ROM's Spin interpreter.
#include <gtest/gtest.h>

#include <string>

#include "tests/system/cosim/booted_hub.h"
#include "tests/system/cosim/pasm_program.h"
#include "sim/board/uart.h"
#include "tests/system/cosim/verilog_chip.h"

namespace owlet::cosim {
namespace {

const RomImage& Rom() {
  static const RomImage rom = RomImage();
  return rom;
}

TEST(RomImage, HoldsTheTablesAndTheScrambledBooter) {
  EXPECT_EQ(Rom().At(0xC000), 0x002E0000u);
  EXPECT_EQ(Rom().At(0xC004), 0x008A005Cu);
  // The booter's first instruction: test mask_rx, ina wc.
  EXPECT_EQ(UnscrambleCogLong(Rom().At(0xF800)), 0x613DB1F2u);
  for (uint32_t code : {0u, 1u, 0x80000000u, 0x12345678u, 0xFFFFFFFFu})
    EXPECT_EQ(UnscrambleCogLong(ScrambleCogLong(code)), code);
}

// A program in the booter's place runs in cog 0 from reset: it writes hub
// RAM, drives pins and starts a second cog from hub RAM.
TEST(VerilogChip, RunsAProgramInTheBootersPlaceFromReset) {
  RomImage rom = Rom();
  rom.PutBooter(AssembleLongs(R"(
DAT           org       0
              mov       dira, pins
              mov       outa, pins
              wrlong    magic, #$100
              coginit   second
              cogid     id
              wrlong    id, #$104
loop          jmp       #loop
pins          long      $0000_00F0
magic         long      $CAFE_F00D
second        long      $0200 << 2 | 8       ' new cog, code at $0200, PAR 0
id            long      0
)"));
  std::vector<uint8_t> hub(kHubRamBytes, 0);
  // At $0200: the second cog drives pin 0 and stops.
  std::vector<uint32_t> second = AssembleLongs(R"(
DAT           org       0
              or        dira, #1
              or        outa, #1
              cogid     id
              wrlong    id, #$108
loop          jmp       #loop
id            long      0
)");
  for (size_t k = 0; k < second.size(); ++k)
    for (int b = 0; b < 4; ++b) hub[0x200 + 4 * k + b] = static_cast<uint8_t>(second[k] >> (8 * b));
  VerilogChip chip(rom);
  chip.PowerUp(hub);
  EXPECT_EQ(chip.Clock(), 0u);
  EXPECT_EQ(chip.RunningCogs(), 0u);
  chip.Run(20000);
  EXPECT_EQ(chip.HubLong(0x100), 0xCAFEF00Du);
  EXPECT_EQ(chip.HubLong(0x104), 0u);
  EXPECT_EQ(chip.HubLong(0x108), 1u);
  EXPECT_EQ(chip.PinDir(), 0xF1u);
  EXPECT_EQ(chip.Pins() & 0xFF, 0xF1u);
  EXPECT_EQ(chip.RunningCogs(), 3u);
  EXPECT_EQ(chip.CogRam(0, 7), 0xF0u);  // pins
  EXPECT_EQ(chip.Cnt(), 20000u);
}

// HubRam() follows the model's writes of every size.
TEST(VerilogChip, KeepsHubRamAsTheModelWritesIt) {
  RomImage rom = Rom();
  rom.PutBooter(AssembleLongs(R"(
DAT           org       0
:loop         wrbyte    value, address
              add       address, #1
              wrword    value, address
              add       address, #3
              wrlong    value, address
              add       address, #5
              rol       value, #7
              djnz      count, #:loop
              wrlong    value, rom
end           jmp       #end
value         long      $8142_C3F5
address       long      $7E00
count         long      40
rom           long      $8000
)"));
  std::vector<uint8_t> hub(kHubRamBytes, 0x5A);
  VerilogChip chip(rom);
  chip.PowerUp(hub);
  chip.Run(12000);
  int changed = 0;
  for (uint32_t a = 0; a < kHubRamBytes; ++a) {
    ASSERT_EQ(chip.HubRam()[a], chip.HubByte(a)) << "at " << a;
    changed += chip.HubRam()[a] != 0x5A;
  }
  EXPECT_GT(changed, 200);
  EXPECT_EQ(chip.HubLong(0x8000), Rom().At(0x8000));
}

// A pin the cogs leave alone reads its external level.
TEST(VerilogChip, UndrivenPinsReadTheirExternalLevel) {
  RomImage rom = Rom();
  rom.PutBooter(AssembleLongs(R"(
DAT           org       0
              mov       dira, #$0F
              mov       outa, #$05
              mov       t, ina
              wrlong    t, #$100
loop          jmp       #loop
t             long      0
)"));
  VerilogChip chip(rom);
  chip.SetExternalPins(0xA0A0A0AAu);
  chip.PowerUp({});
  chip.Run(12000);
  EXPECT_EQ(chip.Pins(), 0xA0A0A0A5u);
  EXPECT_EQ(chip.HubLong(0x100), 0xA0A0A0A5u);
}

// clkset with bit 7 reboots: cog 0 loads the program in the booter's place
// again; hub RAM stays.
TEST(VerilogChip, ClksetBit7Reboots) {
  RomImage rom = Rom();
  rom.PutBooter(AssembleLongs(R"(
DAT           org       0
              rdlong    n, #$100
              add       n, #1
              wrlong    n, #$100
              cmp       n, #3 wz
        if_nz clkset    restart
loop          jmp       #loop
n             long      0
restart       long      $80
)"));
  VerilogChip chip(rom);
  chip.PowerUp({});
  chip.Run(40000);
  EXPECT_EQ(chip.HubLong(0x100), 3u);
  EXPECT_EQ(chip.ClockMode(), 0u);
  EXPECT_EQ(chip.RunningCogs(), 1u);
}

// The golden image: Spin in cog 0 (the ROM's interpreter), the serial driver
// in a second cog, a PASM squarer in a third; it sends hello.serial.txt on
// P30 at 115200 baud at its clock of 80 MHz.
TEST(VerilogChip, BootsHelloAndSendsItsText) {
  RomImage rom = Rom();
  rom.PutBooter(LaunchProgram());
  image::ProgramImage image = BootedImage(std::string(OWLET_FIXTURES) + "/boot/hello.binary");
  std::vector<uint8_t> expected = ReadFileBytes(std::string(OWLET_FIXTURES) + "/boot/hello.serial.txt");
  VerilogChip chip(rom);
  chip.SetExternalPins(1u << 31 | 1u << 30);  // the serial line idles high
  chip.PowerUp(image.hubRam);
  sim::UartReceiver uart;
  // The text takes about 1.1 M clocks at 115200 baud after a 10 ms wait.
  const uint64_t kLimit = 4'000'000;
  bool level = true;
  std::string sent;
  while (chip.Clock() < kLimit && sent.size() < expected.size()) {
    chip.Step();
    if (((chip.Pins() >> 30) & 1) != level) {
      level = !level;
      uart.Observe(chip.Clock(), level, image.header.clockHz);
    }
    uart.AdvanceTo(chip.Clock());
    for (uint8_t byte; uart.Take(&byte, 1) == 1;) sent.push_back(static_cast<char>(byte));
  }
  EXPECT_EQ(sent, std::string(expected.begin(), expected.end()));
  EXPECT_EQ(chip.ClockMode(), image.header.clockMode);
  EXPECT_EQ(chip.RunningCogs(), 0x07);
  std::printf("hello sent its %zu bytes by clock %llu\n", expected.size(),
              static_cast<unsigned long long>(chip.Clock()));
}

}  // namespace
}  // namespace owlet::cosim
