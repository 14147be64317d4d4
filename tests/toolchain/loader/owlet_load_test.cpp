// The real owlet-load against the ROM's booter in the real owlet-sim, over
// its pseudo-terminal: a RAM load that runs, the EEPROM programmed, verified
// and booted after a reset and kept in owlet-sim's file, the chip found, and
// each failure with its message and exit status.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/posix/posix_serial_port.h"
#include "tests/support/tool_program.h"
#include "tests/support/test_images.h"

namespace owlet::loader {
namespace {

namespace fs = std::filesystem;

const std::string kBoot = std::string(OWLET_FIXTURES) + "/boot/";

std::string HelloText() {
  const std::vector<uint8_t> text = sim::test::BootFixture("hello.serial.txt");
  return {text.begin(), text.end()};
}

// What the port brings until the text has come, for at most ms.
std::string ReadUntil(SerialPort& port, const std::string& text, int ms) {
  std::string got;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (got.find(text) == std::string::npos && std::chrono::steady_clock::now() < end) {
    uint8_t buffer[256];
    const int n = port.BytesAvailable() > 0 ? port.Read(buffer, sizeof buffer) : 0;
    if (n > 0) got.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
    if (n <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return got;
}

class OwletLoad : public sim::ToolProgram {
protected:
  OwletLoad() : ToolProgram(OWLET_SIM_BINARY) {}

  // owlet-sim serving COM<port> in the folder.
  void Serve(const std::vector<std::string>& args, int port = 6) {
    fs::remove(Path("out.txt"));  // what an earlier run said is no sign of this one
    fs::remove(Path("err.txt"));
    std::vector<std::string> all = {"--port", std::to_string(port)};
    all.insert(all.end(), args.begin(), args.end());
    pid_ = Start(all);
    ASSERT_TRUE(AwaitOutput("listening on COM" + std::to_string(port))) << Output();
  }
  // owlet-load in the folder, its output in load.txt and load-err.txt; the
  // exit status. The folder has no settings file, so the port is COM6.
  int Load(const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(Path("").c_str()) != 0) _exit(127);
      dup2(open("load.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
      dup2(open("load-err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      std::vector<std::string> copy = args;
      std::vector<char*> argv{const_cast<char*>(OWLET_LOAD_BINARY)};
      for (auto& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(OWLET_LOAD_BINARY, argv.data());
      _exit(127);
    }
    return Wait(pid);
  }
  std::string LoadOut() const { return FileText("load.txt"); }
  std::string LoadErr() const { return FileText("load-err.txt"); }
  void StopServing() {
    kill(pid_, SIGTERM);
    Wait(pid_);
    pid_ = -1;
  }
};

TEST_F(OwletLoad, ARamLoadRunsAndTheDebuggersOpenResetsNothing) {
  Serve({"--eeprom", Path("board.eeprom")});
  ASSERT_EQ(Load({kBoot + "hello.binary"}), 0) << LoadErr();
  EXPECT_NE(LoadOut().find("owlet-load: loaded " + kBoot + "hello.binary (952 bytes) into RAM on COM6; it runs"),
            std::string::npos)
      << LoadOut();
  // owlet-load kept DTR: the port opened again finds the program running.
  auto port = PosixSerialPort::Open(Path("COM6"));
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(ReadUntil(*port, "done\r\n", 3000), HelloText());
}

// A SOURCE is compiled first; the EEPROM is programmed, verified, and boots
// the program at the next reset, and owlet-sim's file keeps it.
TEST_F(OwletLoad, TheEepromHoldsTheProgramAcrossResetsAndRuns) {
  for (const char* file : {"hello.spin", "FullDuplexSerial.spin"}) fs::copy_file(kBoot + file, Path(file));
  Serve({"--eeprom", Path("board.eeprom")});
  ASSERT_EQ(Load({"--eeprom", "--stop", "hello.spin"}), 0) << LoadErr();
  EXPECT_NE(LoadOut().find("programmed hello.spin (952 bytes) into the EEPROM on COM6; the chip stops"),
            std::string::npos)
      << LoadOut();
  auto port = PosixSerialPort::Open(Path("COM6"));
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(ReadUntil(*port, "x", 500), "");  // stopped
  ASSERT_TRUE(port->SetModemLine(ModemLine::kDtr, false));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(port->SetModemLine(ModemLine::kDtr, true));
  EXPECT_EQ(ReadUntil(*port, "done\r\n", 5000), HelloText());
  port.reset();

  StopServing();
  EXPECT_EQ(ReadFile(Path("board.eeprom")), sim::test::BootFixture("hello.eeprom"));
  Serve({"--eeprom", Path("board.eeprom")});
  port = PosixSerialPort::Open(Path("COM6"));
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(ReadUntil(*port, "done\r\n", 5000), HelloText());
}

// On a terminal, a load of more than a second shows how far it has come on
// one line, rewritten in place, and ends it before the result.
TEST_F(OwletLoad, ALongLoadShowsItsProgressOnATerminal) {
  Serve({"--eeprom", Path("board.eeprom")});
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid == 0) {
    if (chdir(Path("").c_str()) != 0) _exit(127);
    const std::string image = kBoot + "hello.binary";
    execl(OWLET_LOAD_BINARY, OWLET_LOAD_BINARY, "--eeprom", image.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  std::string shown;
  char buffer[512];
  for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) shown.append(buffer, static_cast<size_t>(n));
  close(terminal);
  EXPECT_EQ(Wait(pid), 0) << shown;
  EXPECT_NE(shown.find("\rowlet-load: loading 100%"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\rowlet-load: programming the EEPROM"), std::string::npos) << shown;
  const size_t done = shown.find("owlet-load: programmed ");
  ASSERT_NE(done, std::string::npos) << shown;
  EXPECT_EQ(shown.substr(done - 2, 2), "\r\n") << "the progress line ends first";
}

// The chip found, its version shown; nothing loaded. Without --port the
// port is the debugger's, as its settings file names it.
TEST_F(OwletLoad, FindShowsTheChipsVersion) {
  Serve({"--eeprom", Path("board.eeprom")}, 44);
  ASSERT_EQ(Load({"--find", "--port", "44"}), 0) << LoadErr();
  EXPECT_EQ(LoadOut(), "owlet-load: a Propeller, version 1, on COM44\n");
  // The file as the debugger reads it: also when a Unicode editor saved it
  // with a byte-order mark before its first group.
  for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
    const std::string settings = mark + "[Config]\r\nComNr=44\r\n";
    WriteFile("OWLET.ini", {settings.begin(), settings.end()});
    ASSERT_EQ(Load({"--find"}), 0) << LoadErr();
    EXPECT_EQ(LoadOut(), "owlet-load: a Propeller, version 1, on COM44\n");
  }
}

struct Refused {
  std::vector<std::string> args;
  int status;
  const char* message;
};

TEST_F(OwletLoad, ABadCommandLineOrProgramIsRefusedBeforeThePort) {
  const std::string bad = "PUB main\n  nothing := 1\n";
  WriteFile("bad.spin", {bad.begin(), bad.end()});
  WriteFile("short.binary", {1, 2, 3});
  const Refused cases[] = {
      {{}, 2, "no IMAGE or SOURCE given"},
      {{"--find", kBoot + "hello.binary"}, 2, "--find loads nothing"},
      {{"--stop", kBoot + "hello.binary"}, 2, "--stop goes with --eeprom"},
      {{"--run", "--stop", "--eeprom", kBoot + "hello.binary"}, 2, "--run and --stop do not go together"},
      {{"--baud", "9600", kBoot + "hello.binary"}, 2, "unknown option: --baud"},
      {{Path("missing.binary")}, 1, "cannot read"},
      {{Path("short.binary")}, 1, "is not a program image: it has 3 bytes"},
      {{Path("bad.spin")}, 1, "bad.spin:2:"},
      {{"--port", Path("nothing-here"), kBoot + "hello.binary"}, 3, "cannot open the port"},
  };
  for (const Refused& c : cases) {
    EXPECT_EQ(Load(c.args), c.status) << (c.args.empty() ? "" : c.args.back()) << ": " << LoadErr();
    EXPECT_NE(LoadErr().find(c.message), std::string::npos) << LoadErr();
  }
  EXPECT_EQ(Load({"--help"}), 0);
  EXPECT_NE(LoadOut().find("Usage: owlet-load"), std::string::npos);
  EXPECT_EQ(Load({"--version"}), 0);
  EXPECT_EQ(LoadOut().rfind("owlet-load ", 0), 0u) << LoadOut();
}

// Nothing on the far end of a pseudo-terminal: no chip answers.
TEST_F(OwletLoad, NoChipAnswersOnASilentPort) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  EXPECT_EQ(Load({"--port", ptsname(master), kBoot + "hello.binary"}), 3);
  EXPECT_NE(LoadErr().find("no chip answered: nothing came back after the reset"), std::string::npos) << LoadErr();
  close(master);
}

TEST_F(OwletLoad, TheChipRefusesADamagedImage) {
  std::vector<uint8_t> damaged = sim::test::BootFixture("hello.binary");
  damaged[0x100] ^= 0x10;
  WriteFile("damaged.binary", damaged);
  Serve({"--eeprom", Path("board.eeprom")});
  EXPECT_EQ(Load({"damaged.binary"}), 4);
  EXPECT_NE(LoadErr().find("the chip refused the image: its checksum is wrong"), std::string::npos) << LoadErr();
}

TEST_F(OwletLoad, AWriteProtectedEepromDoesNotVerify) {
  Serve({"--eeprom", Path("board.eeprom"), "--eeprom-wp"});
  EXPECT_EQ(Load({"--eeprom", kBoot + "hello.binary"}), 5);
  EXPECT_NE(LoadErr().find("the EEPROM did not verify"), std::string::npos) << LoadErr();
  EXPECT_EQ(ReadFile(Path("board.eeprom")), std::vector<uint8_t>(32768, 0xFF));
}

// The chip stops in the middle of programming its EEPROM (owlet-sim
// frozen): owlet-load gives up with its message, in bounded time.
TEST_F(OwletLoad, AChipThatStopsAnsweringInTheMiddleIsToldSo) {
  Serve({"--eeprom", Path("board.eeprom")});
  std::thread freeze([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(pid_, SIGSTOP);
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Load({"--eeprom", kBoot + "hello.binary"}), 6);
  freeze.join();
  kill(pid_, SIGCONT);
  EXPECT_NE(LoadErr().find("the chip stopped answering"), std::string::npos) << LoadErr();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

}  // namespace
}  // namespace owlet::loader
