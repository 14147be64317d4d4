// The real owlet-sim booting program images: headless with what P30 sends
// on standard output, served on its pseudo-terminal, and refusing images
// it cannot boot.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/posix/posix_serial_port.h"
#include "sim/board/board.h"
#include "sim/board/uart.h"
#include "toolchain/image/program_image.h"
#include "tests/support/test_images.h"
#include "tests/support/tool_program.h"
#include "p8x32a/registers.h"

namespace owlet::sim {
namespace {

const std::string kBoot = std::string(OWLET_FIXTURES) + "/boot/";

std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Reads from a file descriptor until n bytes have come or a generous time
// has passed.
std::string ReadBytes(int fd, size_t n) {
  std::string got;
  for (int waited = 0; got.size() < n && waited < 30'000; waited += 50) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buffer[256];
    ssize_t k = read(fd, buffer, sizeof buffer);
    if (k > 0) got.append(buffer, static_cast<size_t>(k));
  }
  return got;
}

class OwletSimImage : public OwletSimProgram {};

TEST_F(OwletSimImage, HeadlessHelloWritesExactlyWhatTheChipSendsOnP30) {
  const std::string expected = Text(test::BootFixture("hello.serial.txt"));
  // hello.spin has sent all by its 40,000,000th clock.
  const std::pair<const char*, const char*> runs[] = {{"hello.binary", "400000000"}, {"hello.eeprom", "60000000"}};
  for (const auto& [image, clocks] : runs) {
    EXPECT_EQ(Run({"--run", clocks, kBoot + image}), 0) << image << ": " << Stderr();
    EXPECT_EQ(Stdout(), expected) << image;
  }
}

TEST_F(OwletSimImage, HelloServedOnComSendsTheSameBytesOverThePseudoTerminal) {
  pid_ = Start({kBoot + "hello.binary"});
  ASSERT_TRUE(AwaitOutput("listening on COM6"));
  // Opened as a plain terminal, without the flush of the debugger's port:
  // what the chip sent before is waiting in the pseudo-terminal.
  int fd = open(Path("COM6").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  const std::string expected = Text(test::BootFixture("hello.serial.txt"));
  EXPECT_EQ(ReadBytes(fd, expected.size()), expected);
  close(fd);
}

// What the echo program sends back for a line: its letters in the other case.
std::string SwappedCase(std::string text) {
  for (char& c : text) {
    if (std::isalpha(static_cast<unsigned char>(c))) c = static_cast<char>(c ^ 0x20);
  }
  return text;
}

// One line of at least n bytes, which the echo program takes whole before it
// sends it back (it does not listen while it sends).
std::string LongLine(size_t n) {
  std::string line;
  while (line.size() < n) line += "Ab" + std::to_string(line.size()) + ' ';
  return line + '\n';
}

// Where two long texts part, for a message that fits on a screen.
std::string Difference(const std::string& got, const std::string& want) {
  const size_t at = static_cast<size_t>(std::mismatch(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(std::min(got.size(), want.size())), want.begin()).first - got.begin());
  if (at == got.size() && at == want.size()) return "";
  return "byte " + std::to_string(at) + " of " + std::to_string(got.size()) + " (want " + std::to_string(want.size()) +
         "): got \"" + got.substr(at, 40) + "\", want \"" + want.substr(at, 40) + "\"";
}

TEST_F(OwletSimImage, TheSerialInFileArrivesOnP31AtLineRate) {
  WriteFile("echo.binary", test::EchoImage());
  WriteFile("echo9600.binary", test::EchoImage(9600));
  const std::string input = std::string(8, '\xFF') + "Hello, Propeller\n";
  WriteFile("in.txt", {input.begin(), input.end()});
  EXPECT_EQ(Run({"--quick-start", "--run", "8000000", "--serial-in", "in.txt", "echo.binary"}), 0) << Stderr();
  EXPECT_EQ(Stdout(), "hELLO, pROPELLER\n");
  EXPECT_EQ(Run({"--quick-start", "--run", "80000000", "--baud", "9600", "--serial-in", "in.txt", "echo9600.binary"}), 0);
  EXPECT_EQ(Stdout(), "hELLO, pROPELLER\n");

  // Longer than the simulator holds at once: it is read on as the line takes
  // it, every byte in its place, back to back (the echo program would lose
  // a byte that came late).
  const std::string lines = LongLine(3 * UartTransmitter::kStreamAhead);
  const std::string longInput = std::string(8, '\xFF') + lines;
  WriteFile("long.txt", {longInput.begin(), longInput.end()});
  const auto lineClocks = static_cast<uint64_t>(longInput.size()) * 10 * 80'000'000 / 115'200;
  // In, then back out.
  EXPECT_EQ(Run({"--quick-start", "--run", std::to_string(2 * lineClocks + 8'000'000), "--serial-in", "long.txt",
                 "echo.binary"}),
            0);
  EXPECT_EQ(Difference(Stdout(), SwappedCase(lines)), "");
}

// The peak memory of a headless run, from the kernel's count of its child.
long PeakKilobytes(pid_t pid, int& status) {
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  return usage.ru_maxrss;
}

TEST_F(OwletSimImage, AHugeSerialInFileIsReadAsTheLineTakesItNotWhole) {
  WriteFile("echo.binary", test::EchoImage());
  // 60 MB of zeros that take no room on the disk.
  { std::ofstream(Path("huge.bin")); }
  std::filesystem::resize_file(Path("huge.bin"), 60 << 20);
  int status = -1;
  const long peak = PeakKilobytes(Start({"--run", "8000000", "--serial-in", "huge.bin", "echo.binary"}), status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Stderr();
  EXPECT_LT(peak, 48 * 1024) << "kilobytes at the peak";

  // An input without end, and one that cannot be read.
  EXPECT_EQ(Run({"--run", "8000000", "--serial-in", "/dev/zero", "echo.binary"}), 0) << Stderr();
  EXPECT_EQ(Run({"--run", "8000000", "--serial-in", dir_, "echo.binary"}), 1);
  EXPECT_NE(Stderr().find("owlet-sim: cannot read " + dir_ + ": Is a directory"), std::string::npos) << Stderr();
}

// A resident size from /proc/PID/status ("VmHWM" is the peak), in kilobytes.
long StatusKilobytes(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

// A program that writes 200 MB to the port as fast as it can: as at a real
// port, the simulator holds a few KB and the writer waits for the line, so
// the simulator's memory stays bounded, and it still ends on SIGTERM.
TEST_F(OwletSimImage, AWriterFloodingThePortWaitsForTheLineAndTheMemoryStaysBounded) {
  pid_ = Start({"--port", "43", kBoot + "hello.binary"});
  ASSERT_TRUE(AwaitOutput("listening on COM43"));
  const int fd = open(Path("COM43").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  termios tio{};
  tcgetattr(fd, &tio);
  cfmakeraw(&tio);
  tcsetattr(fd, TCSANOW, &tio);
  const std::vector<char> chunk(64 * 1024, 'U');
  size_t written = 0;
  const auto start = std::chrono::steady_clock::now();
  while (written < (200u << 20) && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
    const ssize_t n = write(fd, chunk.data(), chunk.size());
    if (n > 0) {
      written += static_cast<size_t>(n);
      continue;
    }
    char drained[4096];
    while (read(fd, drained, sizeof drained) > 0) {
    }
    pollfd p{fd, POLLOUT, 0};
    poll(&p, 1, 10);
  }
  const long peak = StatusKilobytes(pid_, "VmHWM");
  close(fd);

  // The line carries 11,520 bytes a second; the rest is what the buffers of
  // the pseudo-terminal and of the simulator hold.
  EXPECT_LT(written, 1u << 20) << "bytes the port took in 3 s";
  EXPECT_GT(peak, 0);
  EXPECT_LT(peak, 48 * 1024) << "kilobytes at the peak";
  const auto terminated = std::chrono::steady_clock::now();
  kill(pid_, SIGTERM);
  EXPECT_EQ(Wait(pid_), 0);
  pid_ = -1;
  EXPECT_LT(std::chrono::steady_clock::now() - terminated, std::chrono::seconds(1));
}

// More than the simulator holds at once, in one write: the writer waits
// until the line has taken it, and every byte reaches the chip.
TEST_F(OwletSimImage, NothingWrittenToThePortIsLostWhileTheWriterWaits) {
  WriteFile("echo.binary", test::EchoImage());
  pid_ = Start({"--quick-start", "--port", "44", "echo.binary"});
  ASSERT_TRUE(AwaitOutput("listening on COM44"));
  auto port = PosixSerialPort::Open(Path("COM44"));
  ASSERT_NE(port, nullptr);
  const std::string lines = LongLine(3 * static_cast<size_t>(kPortHoldsBytes));
  const std::string sent = std::string(8, '\xFF') + lines;
  ASSERT_EQ(port->Write(reinterpret_cast<const uint8_t*>(sent.data()), static_cast<int>(sent.size())),
            static_cast<int>(sent.size()));
  std::string back;
  std::vector<uint8_t> buffer(4096);
  const auto start = std::chrono::steady_clock::now();
  while (back.size() < lines.size() && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
    const int n = port->Read(buffer.data(), static_cast<int>(std::min(buffer.size(), lines.size() - back.size())));
    back.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(n));
  }
  EXPECT_EQ(Difference(back, SwappedCase(lines)), "");
}

TEST_F(OwletSimImage, BytesWrittenToTheComPortComeBackThroughTheChip) {
  WriteFile("echo.binary", test::EchoImage());
  pid_ = Start({"--quick-start", "echo.binary"});
  ASSERT_TRUE(AwaitOutput("listening on COM6"));
  auto port = PosixSerialPort::Open(Path("COM6"));
  ASSERT_NE(port, nullptr);
  // The $FF bytes let the echo find the start bits even if the chip has not
  // started it yet when they arrive.
  const std::string line = std::string(8, '\xFF') + "Debug me\n";
  port->Write(reinterpret_cast<const uint8_t*>(line.data()), static_cast<int>(line.size()));
  const std::string want = "dEBUG ME\n";
  std::string back;
  for (int tries = 0; back.size() < want.size() && tries < 100; ++tries) {
    uint8_t buffer[64];
    int n = port->Read(buffer, static_cast<int>(want.size() - back.size()));
    back.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
  }
  EXPECT_EQ(back, want);
}

TEST_F(OwletSimImage, ClksetRebootBootsTheImageAgain) {
  WriteFile("reboot.binary", test::LauncherImage(test::AssembledDat("reboot.spin")));
  EXPECT_EQ(Run({"--quick-start", "--run", "400000", "reboot.binary"}), 0);
  EXPECT_GE(Stdout().size(), 3u);
  EXPECT_EQ(Stdout(), std::string(Stdout().size(), 'B'));
  EXPECT_NE(Stderr().find("owlet-sim: the program rebooted the chip"), std::string::npos) << Stderr();
}

// Thousands of reboots a second: said once, then counted, not a line each.
TEST_F(OwletSimImage, AProgramRebootingInALoopIsToldOnceAndThenCounted) {
  WriteFile("reboot.binary", test::LauncherImage(test::AssembledDat("reboot.spin")));
  ASSERT_EQ(Run({"--quick-start", "--run", "160000000", "reboot.binary"}), 0);
  const size_t boots = Stdout().size();  // each sends one "B"
  ASSERT_GT(boots, 1000u);
  std::istringstream err(Stderr());
  std::vector<std::string> lines;
  for (std::string line; std::getline(err, line);) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "owlet-sim: the program rebooted the chip (CLKSET); the image boots again at once");
  // A count now and then (every ten seconds) and the rest at the end.
  ASSERT_LE(lines.size(), 4u) << "lines on standard error";
  uint64_t reboots = 1;
  const std::string counted = "owlet-sim: the program rebooted the chip ";
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string count = lines[i].substr(std::min(counted.size(), lines[i].size()));
    ASSERT_TRUE(lines[i].starts_with(counted) && !count.empty() && std::isdigit(static_cast<unsigned char>(count[0])))
        << lines[i];
    reboots += std::stoull(count);
  }
  // The last boot may not have come to its reboot.
  EXPECT_GE(reboots + 1, boots);
  EXPECT_LE(reboots, boots);
}

TEST_F(OwletSimImage, WhatIsNotReproducedIsSaidOnceWhenTheProgramFirstUsesIt) {
  WriteFile("uses.binary", test::LauncherImage(test::AssembledDat("not_reproduced.spin")));
  const std::string source = std::string(OWLET_FIXTURES) + "/board/not_reproduced.spin";
  for (const std::vector<std::string>& run : {std::vector<std::string>{"--quick-start", Path("uses.binary")},
                                              std::vector<std::string>{source}}) {
    std::vector<std::string> args = {"--run", "100000"};
    args.insert(args.end(), run.begin(), run.end());
    EXPECT_EQ(Run(args), 0);
    const std::string err = Stderr();
    for (const char* what : {"not reproduced: the program starts the crystal or the PLL with CLKSET",
                             "not reproduced: the program uses the video generator",
                             "not reproduced: the program reads a pin through a counter with feedback"}) {
      const size_t at = err.find(what);
      EXPECT_NE(at, std::string::npos) << what << " in\n" << err;
      EXPECT_EQ(err.find(what, at + 1), std::string::npos) << what << " twice";
    }
  }
  EXPECT_EQ(Run({"--run", "60000000", kBoot + "hello.binary"}), 0);
  EXPECT_EQ(Stderr(), "");
}

// The dump records all 32 pins in nanoseconds: P30's changes, read back at
// 115200 baud, are what hello.spin sends, and P0 is never touched.
TEST_F(OwletSimImage, TheVcdRecordsThePinsOfTheWholeChipInTime) {
  ASSERT_EQ(Run({"--run", "60000000", "--vcd", Path("hello.vcd"), kBoot + "hello.binary"}), 0);
  std::ifstream in(Path("hello.vcd"));
  std::string line, p30, p0;
  int wires = 0;
  uint64_t time = 0;
  int p0Changes = 0;
  UartReceiver rx;
  while (std::getline(in, line)) {
    if (line.rfind("$var wire 1 ", 0) == 0) {
      ++wires;
      std::string id = line.substr(12, 1);
      if (line.find(" P30 $end") != std::string::npos) p30 = id;
      if (line.find(" P0 $end") != std::string::npos) p0 = id;
    }
    if (line.rfind("#", 0) == 0) time = std::stoull(line.substr(1));
    if (line.size() == 2 && line.substr(1) == p30) rx.Observe(time, line[0] == '1', 1'000'000'000);
    if (line.size() == 2 && line.substr(1) == p0) ++p0Changes;
  }
  rx.AdvanceTo(~0ull);
  std::string decoded(static_cast<size_t>(rx.Available()), '\0');
  rx.Take(reinterpret_cast<uint8_t*>(decoded.data()), static_cast<int>(decoded.size()));
  EXPECT_EQ(wires, 32);
  EXPECT_EQ(decoded, Text(test::BootFixture("hello.serial.txt")));
  EXPECT_EQ(p0Changes, 1);  // its level at the start
}

// Time in the dump goes by the clock rate the program sets.
TEST_F(OwletSimImage, TheVcdTimeFollowsAClockSwitch) {
  WriteFile("switch.binary", test::LauncherImage(test::AssembledDat("clock_switch.spin")));
  ASSERT_EQ(Run({"--quick-start", "--run", "200000", "--vcd", Path("switch.vcd"), "switch.binary"}), 0);
  std::ifstream in(Path("switch.vcd"));
  std::string line, p0;
  uint64_t time = 0;
  std::vector<uint64_t> toggles;
  while (std::getline(in, line)) {
    if (line.rfind("$var wire 1 ", 0) == 0 && line.find(" P0 $end") != std::string::npos) p0 = line.substr(12, 1);
    if (line.rfind("#", 0) == 0) time = std::stoull(line.substr(1));
    if (line.size() == 2 && line.substr(1) == p0) toggles.push_back(time);
  }
  ASSERT_EQ(toggles.size(), 5u);  // the level at the start, then four changes
  EXPECT_EQ(toggles[2] - toggles[1], 150'000u);
  EXPECT_NEAR(static_cast<double>(toggles[3] - toggles[2]), 1e6, 1e3);  // CLKSET a few clocks after
  EXPECT_EQ(toggles[4] - toggles[3], 1'000'000u);
}

TEST_F(OwletSimImage, AChangedImageIsLoadedAndABadOneKeepsTheOld) {
  WriteFile("prog.binary", test::EchoImage());
  pid_ = Start({"--quick-start", "prog.binary"});
  ASSERT_TRUE(AwaitOutput("listening on COM6"));
  int fd = open(Path("COM6").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  std::vector<uint8_t> bad = test::LauncherImage(test::AssembledDat("reboot.spin"));
  ++bad[image::kChecksumOffset];
  WriteFile("prog.binary", bad);
  ASSERT_TRUE(AwaitOutput("keeping the program loaded before"));
  EXPECT_NE(Stderr().find("prog.binary cannot be booted: it has a bad checksum"), std::string::npos);
  WriteFile("prog.binary", test::LauncherImage(test::AssembledDat("reboot.spin")));
  ASSERT_TRUE(AwaitOutput("program reloaded"));
  const std::string sent = ReadBytes(fd, 3);  // the new program, rebooting
  EXPECT_GE(sent.size(), 3u);
  EXPECT_EQ(sent, std::string(sent.size(), 'B'));
  close(fd);
}

// After the run, hub RAM starts with the image's header, and the cogs hold
// what the program started in them: the interpreter in cog 0 with PAR
// $0004, the squarer of hello.spin in cog 2 with its mailbox as PAR.
TEST_F(OwletSimImage, TheDumpsShowTheBootedHeaderAndTheStartedCogs) {
  const std::vector<uint8_t> image = test::BootFixture("hello.binary");
  ASSERT_EQ(Run({"--quick-start", "--run", "20000000", "--dump-hub", Path("hub.bin"), "--dump-cog", Path("cog0.bin"),
                 kBoot + "hello.binary"}),
            0);
  const std::vector<uint8_t> hub = ReadFile(Path("hub.bin"));
  ASSERT_EQ(hub.size(), 32768u);
  EXPECT_TRUE(std::equal(image.begin(), image.begin() + 16, hub.begin()));
  EXPECT_EQ(LongAt(hub, 0x0408 / 4), image::kStackMarker);
  EXPECT_EQ(LongAt(ReadFile(Path("cog0.bin")), p8x32a::kPar), 0x0004u);

  ASSERT_EQ(Run({"--quick-start", "--run", "20000000", "--dump-cog", Path("cog2.bin"), "--cog", "2",
                 kBoot + "hello.binary"}),
            0);
  const std::vector<uint8_t> squarer = ReadFile(Path("cog2.bin"));
  EXPECT_EQ(LongAt(squarer, 0), 0xA0BC1BF0u);      // mov box, par
  EXPECT_EQ(LongAt(squarer, p8x32a::kPar), 0x03B8u);      // @mailbox, the first long of VAR
}

struct BadImage {
  const char* name;
  std::vector<uint8_t> (*make)();
  const char* message;
};

std::vector<uint8_t> Hello() { return test::BootFixture("hello.binary"); }

const BadImage kBadImages[] = {
    {"short.binary", [] { return std::vector<uint8_t>(12, 0); }, "it is 12 bytes, too short for the 16-byte header"},
    {"cut.eeprom", [] { return Hello(); }, "it is 952 bytes; an EEPROM image has 32768"},
    {"sum.binary",
     [] {
       auto b = Hello();
       ++b[image::kChecksumOffset];
       return b;
     },
     "it has a bad checksum"},
    {"far.binary",
     [] {
       auto b = Hello();
       b[10] = 0x00;
       b[11] = 0x90;  // dbase $9000
       image::SealChecksum(b);
       return b;
     },
     "its header's dbase ($9000) points outside hub RAM"},
};

TEST_F(OwletSimImage, AnImageThatCannotBootIsRefusedWithExitOne) {
  for (const BadImage& bad : kBadImages) {
    WriteFile(bad.name, bad.make());
    for (const std::vector<std::string>& args : {std::vector<std::string>{bad.name},
                                                 std::vector<std::string>{"--run", "1000", bad.name}}) {
      EXPECT_EQ(Run(args), 1) << bad.name;
      EXPECT_NE(Stderr().find(std::string("owlet-sim: ") + bad.name + " cannot be booted: " + bad.message),
                std::string::npos)
          << Stderr();
      EXPECT_EQ(Stdout(), "") << bad.name;
    }
  }
  // A file that is not there or not a file, in either mode.
  std::filesystem::create_directory(Path("folder.binary"));
  std::filesystem::create_directory(Path("folder.spin"));
  for (const char* name : {"missing.binary", "folder.binary", "missing.spin", "folder.spin"}) {
    EXPECT_EQ(Run({name}), 1) << name;
    EXPECT_NE(Stderr().find(std::string("owlet-sim: cannot read ") + name), std::string::npos) << Stderr();
  }
}

}  // namespace
}  // namespace owlet::sim
