// The chip on its board: images booted as the booter leaves them, the
// serial line through the chip and back, reboots, and real-time pacing.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sim/board/board.h"
#include "sim/board/boot.h"
#include "sim/link/sim_serial_port.h"
#include "core/virtual_clock.h"
#include "tests/support/test_images.h"

namespace owlet::sim {
namespace {

image::ProgramImage Checked(const std::vector<uint8_t>& bytes, image::ImageKind kind = image::ImageKind::kBinary) {
  std::string error;
  auto image = image::CheckProgramImage(bytes, kind, error);
  EXPECT_TRUE(image) << error;
  return image.value_or(image::ProgramImage{});
}

std::string Taken(Board& board) {
  std::string text;
  uint8_t buffer[256];
  for (int n; (n = board.Take(buffer, sizeof buffer)) > 0;) text.append(reinterpret_cast<char*>(buffer), n);
  return text;
}

struct Booted {
  const char* file;
  uint8_t cfg;
  int64_t clockHz;
};

TEST(Board, BootingLeavesHubRamAsTheBooterDoesWithTheHeadersClock) {
  const Booted cases[] = {
      {"launch1.binary", 0x6F, 80'000'000}, {"launch3.binary", 0x00, 12'000'000},  // RCFAST
      {"hello.binary", 0x6F, 80'000'000},   {"hello.eeprom", 0x6F, 80'000'000},
  };
  for (const Booted& c : cases) {
    const std::string name = c.file;
    image::ProgramImage image =
        Checked(test::BootFixture(name), name.ends_with(".eeprom") ? image::ImageKind::kEeprom : image::ImageKind::kBinary);
    Chip chip;
    chip.Reset();
    chip.Run(1000);
    BootImage(chip, image);
    EXPECT_EQ(chip.Clock(), 0u) << name;
    EXPECT_EQ(chip.Cfg(), c.cfg) << name;
    EXPECT_EQ(chip.ClockHz(), c.clockHz) << name;
    bool same = true;
    for (uint32_t a = 0; a < image::kImageRamBytes; ++a) same = same && chip.HubRef().ReadByte(a) == image.hubRam[a];
    EXPECT_TRUE(same) << name;
  }
}

// launch3: coginit(cogid, @entry, $7000) replaces the interpreter in cog 0
// with a loop that counts the long at PAR up: the interpreter ran the
// bytecode, and the new code got its PAR.
TEST(Board, TheInterpreterRunsTheLaunchersBytecode) {
  Chip chip;
  Board board(chip, Checked(test::BootFixture("launch3.binary")), {});
  board.RunFor(100'000);
  const uint32_t first = chip.HubRef().ReadLong(0x7000);
  board.RunFor(10'000);
  const uint32_t later = chip.HubRef().ReadLong(0x7000);
  EXPECT_GT(first, 0u);
  EXPECT_GT(later, first + 100);  // one loop is at most 16 + 4 + 8 + 4 clocks
}

// echo.spin reads and writes at the rate it counts; the line gets through
// only when the board's UART runs at the same rate.
TEST(Board, BytesIntoP31ComeBackOnP30ThroughTheChipAtTheLinesRate) {
  struct Rate {
    uint32_t program;
    uint32_t line;
    bool through;
  };
  const Rate rates[] = {{115200, 115200, true}, {9600, 9600, true}, {9600, 115200, false}, {115200, 38400, false}};
  for (const Rate& rate : rates) {
    Chip chip;
    BoardOptions options;
    options.baud = rate.line;
    Board board(chip, Checked(test::EchoImage(rate.program)), options);
    const std::string sent = std::string(4, '\xFF') + "Hello, Chip 42!\n";
    board.Receive(reinterpret_cast<const uint8_t*>(sent.data()), static_cast<int>(sent.size()));
    board.RunFor(40'000'000);  // 20 bytes each way, at 9600 baud 83333 clocks a byte
    EXPECT_EQ(Taken(board) == "hELLO, cHIP 42!\n", rate.through) << rate.program << " / " << rate.line;
  }
}

// The debugger's side in-process: the serial port whose other end is the
// booted chip, paced by a virtual clock.
TEST(Board, TheDebuggersPortReachesTheBootedChipInProcess) {
  Chip chip;
  Board board(chip, Checked(test::EchoImage()), {});
  VirtualClock clock;
  SimSerialPort port(board, clock);
  const std::string sent = std::string(4, '\xFF') + "in process\n";
  EXPECT_EQ(port.Write(reinterpret_cast<const uint8_t*>(sent.data()), static_cast<int>(sent.size())),
            static_cast<int>(sent.size()));
  std::string back(11, '\0');
  back.resize(static_cast<size_t>(port.Read(reinterpret_cast<uint8_t*>(back.data()), 11)));
  EXPECT_EQ(back, "IN PROCESS\n");
  // Real time at 80 MHz: about 26 bytes at 86.8 us each, and the time the
  // port waits for more.
  EXPECT_GT(clock.NowUs(), 2'000);
  EXPECT_LT(clock.NowUs(), 300'000);
}

TEST(Board, ClksetRebootBootsTheImageAgain) {
  Chip chip;
  Board board(chip, Checked(test::LauncherImage(test::AssembledDat("reboot.spin"))), {});
  int reboots = 0;
  board.OnReboot([&] { ++reboots; });
  board.RunFor(400'000);
  const std::string sent = Taken(board);
  EXPECT_GE(reboots, 3);
  EXPECT_GE(sent.size(), static_cast<size_t>(reboots));
  EXPECT_LE(sent.size(), static_cast<size_t>(reboots) + 1);
  EXPECT_EQ(sent, std::string(sent.size(), 'B'));
  EXPECT_EQ(board.Elapsed(), 400'000u);
}

// Real time: the chip runs the clocks of the wall-clock time that passed;
// a host that falls far behind runs at most 20 ms and lets the rest go.
TEST(Board, PacedItRunsTheClocksOfTheTimeThatPassed) {
  struct Paced {
    const char* file;
    uint64_t clocksPer10Ms;
  };
  for (const Paced& p : {Paced{"launch1.binary", 800'000}, Paced{"launch3.binary", 120'000}}) {
    Chip chip;
    Board board(chip, Checked(test::BootFixture(p.file)), {});
    board.AdvanceTo(5'000'000);
    EXPECT_EQ(board.Elapsed(), 0u) << p.file;
    board.AdvanceTo(5'010'000);
    EXPECT_EQ(board.Elapsed(), p.clocksPer10Ms) << p.file;
    board.AdvanceTo(9'000'000);
    EXPECT_EQ(board.Elapsed(), 3 * p.clocksPer10Ms) << p.file;
    board.AdvanceTo(9'010'000);
    EXPECT_EQ(board.Elapsed(), 4 * p.clocksPer10Ms) << p.file;
  }
}

}  // namespace
}  // namespace owlet::sim
