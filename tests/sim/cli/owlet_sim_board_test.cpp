// The real owlet-sim as a board: the EEPROM kept in a file across runs, the
// booter stopping a chip with nothing to boot, and the port's DTR line
// resetting the chip as a Prop Plug does.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/posix/posix_serial_port.h"
#include "tests/support/tool_program.h"
#include "tests/support/test_images.h"

namespace owlet::sim {
namespace {

const std::string kBoot = std::string(OWLET_FIXTURES) + "/boot/";

std::string HelloText() {
  const std::vector<uint8_t> text = test::BootFixture("hello.serial.txt");
  return {text.begin(), text.end()};
}

// What the port brings within ms milliseconds.
std::string ReadFor(SerialPort& port, int ms) {
  std::string got;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    uint8_t buffer[256];
    const int n = port.BytesAvailable() > 0 ? port.Read(buffer, sizeof buffer) : 0;
    if (n > 0) got.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
    if (n <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return got;
}

// Reads until the text has come, for at most ms milliseconds.
std::string ReadUntil(SerialPort& port, const std::string& text, int ms) {
  std::string got;
  for (int waited = 0; got.find(text) == std::string::npos && waited < ms; waited += 100) got += ReadFor(port, 100);
  return got;
}

class OwletSimBoard : public OwletSimProgram {};

TEST_F(OwletSimBoard, TheEepromFileKeepsItsProgramAcrossRuns) {
  const std::string file = Path("board.eeprom");
  ASSERT_EQ(Run({"--eeprom", file, "--run", "1", kBoot + "hello.binary"}), 0) << Stderr();
  EXPECT_EQ(ReadFile(file), test::BootFixture("hello.eeprom"));
  // No program: the booter finds none on P31 and boots the file's.
  ASSERT_EQ(Run({"--eeprom", file, "--run", "40000000"}), 0) << Stderr();
  EXPECT_EQ(Stdout(), HelloText());
}

TEST_F(OwletSimBoard, ABlankEepromStopsTheChipAndAForeignFileIsRefused) {
  const std::string file = Path("blank.eeprom");
  ASSERT_EQ(Run({"--eeprom", file, "--run", "30000000"}), 0) << Stderr();
  EXPECT_EQ(Stdout(), "");
  EXPECT_NE(Stderr().find("no loader and no program in the EEPROM and stopped the chip"), std::string::npos)
      << Stderr();
  EXPECT_EQ(ReadFile(file), std::vector<uint8_t>(32768, 0xFF));

  WriteFile("short.eeprom", test::BootFixture("hello.binary"));
  EXPECT_EQ(Run({"--eeprom", Path("short.eeprom"), "--run", "1"}), 1);
  EXPECT_NE(Stderr().find("short.eeprom is not an EEPROM of 32 KB (it holds 952 bytes)"), std::string::npos)
      << Stderr();
  EXPECT_EQ(ReadFile(Path("short.eeprom")), test::BootFixture("hello.binary"));  // left as it was
}

TEST_F(OwletSimBoard, OptionsOfTheBoardGoWithTheWholeChipOnly) {
  const std::string source = std::string(OWLET_EXAMPLES) + "/blink.spin";
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--eeprom", Path("e.eeprom"), source}, "--eeprom, --eeprom-wp and --rcfast go with the whole chip"},
      {{"--rcfast", "12000000", source}, "--eeprom, --eeprom-wp and --rcfast go with the whole chip"},
      {{"--rcfast", "30000000", kBoot + "hello.binary"}, "--rcfast: not a number in range"},
      {{"--quick-start", source}, "--quick-start needs a program image"},
      {{"--quick-start", "--eeprom", Path("e.eeprom"), kBoot + "hello.binary"}, "--quick-start skips the booter"},
      {{"--eeprom-wp"}, "no PROGRAM given"},
  };
  for (const auto& [args, message] : cases) {
    EXPECT_EQ(Run(args), 2) << args[0];
    EXPECT_NE(Stderr().find(message), std::string::npos) << Stderr();
  }
}

// The port's DTR: a hang-up (B0) and its end reset the chip; a close that
// keeps DTR (the debugger's) does not, one with HUPCL does at the next open,
// and the next close that keeps DTR keeps it up again.
TEST_F(OwletSimBoard, TheDtrLineResetsTheChipAsAPropPlugDoes) {
  pid_ = Start({kBoot + "hello.eeprom"});
  ASSERT_TRUE(AwaitOutput("listening on COM6"));
  auto port = PosixSerialPort::Open(Path("COM6"));
  ASSERT_NE(port, nullptr);
  EXPECT_NE(ReadUntil(*port, "done\r\n", 5000).find(HelloText()), std::string::npos);

  ASSERT_TRUE(port->SetModemLine(ModemLine::kDtr, false));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  ASSERT_TRUE(port->SetModemLine(ModemLine::kDtr, true));
  EXPECT_EQ(ReadUntil(*port, "done\r\n", 5000), HelloText());

  port.reset();
  port = PosixSerialPort::Open(Path("COM6"));
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(ReadFor(*port, 2500), "");  // DTR stayed up: no reset
  port.reset();

  const int fd = open(Path("COM6").c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  termios tio{};
  ASSERT_EQ(tcgetattr(fd, &tio), 0);
  tio.c_cflag |= HUPCL;
  ASSERT_EQ(tcsetattr(fd, TCSANOW, &tio), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // a terminal program's while
  close(fd);  // drops DTR
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  port = PosixSerialPort::Open(Path("COM6"));
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(ReadUntil(*port, "done\r\n", 5000), HelloText());

  // The debugger's close after that keeps DTR up as it stood: the program
  // just loaded survives the next open.
  port.reset();
  port = PosixSerialPort::Open(Path("COM6"));
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(ReadFor(*port, 2500), "");
}

}  // namespace
}  // namespace owlet::sim
