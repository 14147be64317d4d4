// The board from power-up: the ROM's booter at RCFAST finds no host on P31
// and boots the EEPROM's program through its own I2C code, or stops the
// chip when the EEPROM holds none; a reset does it again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/board/board.h"
#include "tests/support/test_images.h"

namespace owlet::sim {
namespace {

std::string Taken(Board& board) {
  std::string text;
  uint8_t buffer[256];
  for (int n; (n = board.Take(buffer, sizeof buffer)) > 0;) text.append(reinterpret_cast<char*>(buffer), n);
  return text;
}

std::string HelloText() {
  const std::vector<uint8_t> text = test::BootFixture("hello.serial.txt");
  return std::string(text.begin(), text.end());
}

I2cEeprom Holding(const std::vector<uint8_t>& bytes) {
  I2cEeprom eeprom;
  eeprom.Fill(bytes);
  return eeprom;
}

TEST(RomBoot, TheBooterBootsTheEepromsProgramAtRcFast) {
  Chip chip;
  Board board(chip, {}, Holding(test::BootFixture("hello.eeprom")));
  EXPECT_EQ(chip.ClockHz(), kRcFastHz);
  board.RunFor(30'000'000);
  EXPECT_FALSE(board.Stopped());
  EXPECT_EQ(chip.ClockHz(), 80'000'000);
  board.RunFor(10'000'000);
  EXPECT_EQ(Taken(board), HelloText());
}

TEST(RomBoot, ABlankEepromStopsTheChipUntilAReset) {
  Chip chip;
  Board board(chip, {});
  board.RunFor(30'000'000);
  EXPECT_TRUE(board.Stopped());
  const uint64_t stoppedAt = board.Elapsed();
  board.RunFor(1'000'000);
  EXPECT_EQ(board.Elapsed(), stoppedAt);
  EXPECT_EQ(chip.PinDirections(), 0u);
  board.Eeprom().Fill(test::BootFixture("hello.eeprom"));
  board.Reset();
  EXPECT_FALSE(board.Stopped());
  board.RunFor(40'000'000);
  EXPECT_EQ(Taken(board), HelloText());
}

// A CLKSET reboot is a reset: the booter runs again and boots the EEPROM's
// program anew, which sends one more "B" each time.
TEST(RomBoot, AClksetRebootRunsTheBooterAgain) {
  std::string error;
  auto image = image::CheckProgramImage(test::LauncherImage(test::AssembledDat("reboot.spin")),
                                        image::ImageKind::kBinary, error);
  ASSERT_TRUE(image) << error;
  Chip chip;
  Board board(chip, {}, Holding(image->hubRam));
  int reboots = 0;
  board.OnReboot([&] {
    ++reboots;
    EXPECT_EQ(chip.ClockHz(), kRcFastHz);
  });
  board.RunFor(60'000'000);
  EXPECT_GE(reboots, 2);
  const std::string sent = Taken(board);
  EXPECT_GE(sent.size(), static_cast<size_t>(reboots));
  EXPECT_EQ(sent, std::string(sent.size(), 'B'));
}

}  // namespace
}  // namespace owlet::sim
