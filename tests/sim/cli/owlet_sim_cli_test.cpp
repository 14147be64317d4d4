// The real owlet-sim program: on a pseudo-terminal in a temporary folder,
// spoken to through the debugger's own termios serial port, and in its
// headless and assembling modes.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/posix/posix_serial_port.h"
#include "tests/support/tool_program.h"
#include "p8x32a/registers.h"

namespace owlet::sim {
namespace {

namespace fs = std::filesystem;

const std::string kExamples = OWLET_EXAMPLES;

TEST_F(OwletSimProgram, ServesTheKernelOnComSixAcrossReopensAndRemovesTheLinkOnSigterm) {
  pid_ = Start({kExamples + "/djnz_loop.spin"});
  ASSERT_TRUE(AwaitOutput("listening on COM6"));
  struct stat st{};
  ASSERT_EQ(lstat(Path("COM6").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));

  auto port = PosixSerialPort::Open(Path("COM6"));
  ASSERT_NE(port, nullptr);
  std::vector<uint8_t> cog = Ask(*port, 'd', 0, 2048);
  ASSERT_EQ(cog.size(), 2048u);
  EXPECT_EQ(LongAt(cog, 12), 0xA0FC240Au);  // mov count, #10
  EXPECT_EQ(LongAt(cog, 0x1F2), 0xF0000000u);
  port.reset();

  for (int again = 0; again < 2; ++again) {
    port = PosixSerialPort::Open(Path("COM6"));
    ASSERT_NE(port, nullptr) << "reopen " << again;
    EXPECT_EQ(Ask(*port, 'i', 0, 4), (std::vector<uint8_t>{0x18, 0, 0, 0}));
    port.reset();
  }

  kill(pid_, SIGTERM);
  EXPECT_EQ(Wait(pid_), 0);
  pid_ = -1;
  EXPECT_NE(lstat(Path("COM6").c_str(), &st), 0);
  EXPECT_NE(lstat(Path("COM6.lock").c_str(), &st), 0);
}

// Exclusive use is what the debugger asks for on every open; the port must
// still open again after it closed. Root ignores exclusive use, so the
// opener here is an unprivileged process.
TEST_F(OwletSimProgram, ExclusiveUseEndsWhenTheDebuggerClosesThePort) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user";
  pid_ = Start({kExamples + "/blink.spin"});
  ASSERT_TRUE(AwaitOutput("listening on COM6"));
  std::string slave = fs::read_symlink(Path("COM6")).string();
  ASSERT_EQ(chmod(slave.c_str(), 0666), 0);
  pid_t child = fork();
  if (child == 0) {
    if (setuid(65534) != 0) _exit(3);
    int fd = open(slave.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0 || ioctl(fd, TIOCEXCL) != 0) _exit(4);
    close(fd);
    for (int attempt = 0; attempt < 200; ++attempt) {
      fd = open(slave.c_str(), O_RDWR | O_NOCTTY);
      if (fd >= 0) _exit(0);
      usleep(10'000);
    }
    _exit(1);
  }
  EXPECT_EQ(Wait(child), 0);
}

TEST_F(OwletSimProgram, ReplacesItsOwnStaleLinkButNothingElse) {
  ASSERT_EQ(symlink("/dev/pts/987654", Path("COM6").c_str()), 0);
  pid_ = Start({kExamples + "/blink.spin"});
  ASSERT_TRUE(AwaitOutput("listening on COM6"));
  auto port = PosixSerialPort::Open(Path("COM6"));
  EXPECT_NE(port, nullptr);

  { std::ofstream(Path("COM7")) << "mine"; }
  EXPECT_EQ(Run({"--port", "7", kExamples + "/blink.spin"}), 1);
  EXPECT_NE(Output().find("COM7 already exists"), std::string::npos);
  EXPECT_EQ(ReadFile(Path("COM7")).size(), 4u);
}

// Another owlet-sim in the same folder, ended with SIGKILL unless it ended.
class Spawned {
public:
  explicit Spawned(pid_t pid) : pid_(pid) {}
  ~Spawned() { Kill(SIGKILL); }
  Spawned(const Spawned&) = delete;
  Spawned& operator=(const Spawned&) = delete;
  void Kill(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  pid_t Pid() const { return pid_; }

private:
  pid_t pid_;
};

// The terminal a link leads to, once it leads to one other than `before`.
std::string AwaitTerminal(const std::string& link, const std::string& before = "") {
  for (int i = 0; i < 500; ++i) {
    std::error_code ec;
    const std::string target = fs::read_symlink(link, ec).string();
    if (!ec && target != before && fs::exists(target, ec)) return target;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "";
}

uint32_t FirstUserLong(const std::string& device) {
  auto port = PosixSerialPort::Open(device);
  if (port == nullptr) return 0;
  std::vector<uint8_t> cog(2048);
  const uint8_t ask[4] = {0x05, 'd' | 0x80, 0, 0};
  port->Write(ask, 4);
  cog.resize(static_cast<size_t>(port->Read(cog.data(), 2048)));
  return cog.size() == 2048 ? p8x32a::LittleEndianLong(&cog[4 * 12]) : 0;
}

// A simulator killed outright leaves its link and lock file behind, and the
// system gives its terminal's name to the next terminal made, here another
// simulator's. Started again, the first takes its port back, and the port
// leads to it, not to the other.
TEST_F(OwletSimProgram, ALinkLeftByAKilledSimulatorIsReplacedThoughItsTerminalLivesOn) {
  constexpr uint32_t kDjnzStart = 0xA0FC240Au;  // mov count, #10
  Spawned first(Start({"--port", "48", kExamples + "/djnz_loop.spin"}));
  const std::string terminal = AwaitTerminal(Path("COM48"));
  ASSERT_NE(terminal, "");
  first.Kill(SIGKILL);
  Spawned other(Start({"--port", "49", kExamples + "/blink.spin"}));
  const std::string reused = AwaitTerminal(Path("COM49"));
  ASSERT_NE(reused, "");
  if (reused != terminal) {
    // Some other program took the name first: make the leftovers those of
    // the killed simulator whose terminal's name went to the other.
    fs::remove(Path("COM48"));
    fs::create_symlink(reused, Path("COM48"));
    std::ofstream(Path("COM48.lock"), std::ios::trunc) << "999999\n" << reused << "\n";
  }

  Spawned again(Start({"--port", "48", kExamples + "/djnz_loop.spin"}));
  ASSERT_NE(AwaitTerminal(Path("COM48"), reused), "") << Output();
  EXPECT_EQ(FirstUserLong(Path("COM48")), kDjnzStart);
  EXPECT_NE(FirstUserLong(Path("COM49")), kDjnzStart) << "the other simulator still serves its own port";
}

TEST_F(OwletSimProgram, APortALiveSimulatorServesIsNeverTaken) {
  Spawned first(Start({"--port", "50", kExamples + "/djnz_loop.spin"}));
  const std::string terminal = AwaitTerminal(Path("COM50"));
  ASSERT_NE(terminal, "");
  EXPECT_EQ(Run({"--port", "50", kExamples + "/blink.spin"}), 1);
  EXPECT_NE(Output().find("COM50 is served by another owlet-sim (process " + std::to_string(first.Pid()) + ")"),
            std::string::npos)
      << Output();
  EXPECT_EQ(fs::read_symlink(Path("COM50")).string(), terminal);
  EXPECT_EQ(FirstUserLong(Path("COM50")), 0xA0FC240Au);
}

TEST_F(OwletSimProgram, SighupReloadsTheProgram) {
  pid_ = Start({"--instant", kExamples + "/djnz_loop.spin"});
  ASSERT_TRUE(AwaitOutput("listening on COM6"));
  auto port = PosixSerialPort::Open(Path("COM6"));
  ASSERT_NE(port, nullptr);
  Send(*port, 'l', 0);
  Send(*port, 'h', 0);
  Send(*port, 'w', 12);
  ASSERT_EQ(LongAt(Ask(*port, 'd', 0, 2048), 12), 0u);
  kill(pid_, SIGHUP);
  ASSERT_TRUE(AwaitOutput("program reloaded"));
  EXPECT_EQ(LongAt(Ask(*port, 'd', 0, 2048), 12), 0xA0FC240Au);
}

TEST_F(OwletSimProgram, AChangedSourceIsReloaded) {
  fs::copy_file(kExamples + "/djnz_loop.spin", Path("loop.spin"));
  pid_ = Start({"--instant", Path("loop.spin")});
  ASSERT_TRUE(AwaitOutput("listening on COM6"));
  std::ifstream in(Path("loop.spin"));
  std::stringstream text;
  text << in.rdbuf();
  std::string source = text.str();
  source.replace(source.find("#10"), 3, "#3");
  { std::ofstream(Path("loop.spin")) << source; }
  ASSERT_TRUE(AwaitOutput("program reloaded"));
  auto port = PosixSerialPort::Open(Path("COM6"));
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(LongAt(Ask(*port, 'd', 0, 2048), 12), 0xA0FC2403u);  // mov count, #3
}

TEST_F(OwletSimProgram, HeadlessRunWritesTheCogAndHubDumps) {
  EXPECT_EQ(Run({"--par", "$7000", "--run", "1000", "--dump-cog", Path("cog.bin"), "--dump-hub",
                 Path("hub.bin"), kExamples + "/djnz_loop.spin"}),
            0);
  std::vector<uint8_t> cog = ReadFile(Path("cog.bin"));
  std::vector<uint8_t> hub = ReadFile(Path("hub.bin"));
  ASSERT_EQ(cog.size(), 2048u);
  ASSERT_EQ(hub.size(), 32768u);
  EXPECT_EQ(LongAt(cog, 0x13), 55u);       // sum
  EXPECT_EQ(LongAt(cog, p8x32a::kPar), 0x7000u);  // PAR as the cog reads it
  EXPECT_EQ(LongAt(hub, 0x7000 / 4), 55u);
}

TEST_F(OwletSimProgram, VcdHasTheLedTogglesAtTheirClockTimes) {
  ASSERT_EQ(Run({"--run", "45000000", "--vcd", Path("blink.vcd"), kExamples + "/blink.spin"}), 0);
  std::ifstream in(Path("blink.vcd"));
  std::string line, id, time;
  std::vector<std::string> changes;
  while (std::getline(in, line)) {
    if (line.find(" P16 $end") != std::string::npos) id = line.substr(std::string("$var wire 1 ").size(), 1);
    if (line.rfind("#", 0) == 0) time = line.substr(1);
    if (!id.empty() && line.size() == 2 && line.substr(1) == id) changes.push_back(time + ":" + line[0]);
  }
  // Set high by the first XOR (written at edge 7 at 80 MHz, 87.5 ns), then
  // every 20,000,000 clocks and the 13 the loop takes to start its next wait
  // from CNT; the initial level is listed at time 0.
  EXPECT_EQ(changes, (std::vector<std::string>{"0:0", "87:1", "250000250:0", "500000412:1"}));
}

TEST_F(OwletSimProgram, AssembleOnlyWritesTheImageThatImageRunsAlike) {
  ASSERT_EQ(Run({"--assemble-only", "-o", Path("table.dat"), kExamples + "/table.spin"}), 0);
  std::vector<uint8_t> image = ReadFile(Path("table.dat"));
  ASSERT_EQ(image.size(), 0x6Cu);
  EXPECT_EQ(LongAt(image, 0x17), 3u);  // the table
  EXPECT_EQ(Run({"--image", Path("table.dat"), "--run", "2000", "--dump-cog", Path("cog.bin")}), 0);
  EXPECT_EQ(LongAt(ReadFile(Path("cog.bin")), 0x1E), 26u);  // total
}

TEST_F(OwletSimProgram, AssemblerErrorsGoToStderrWithExitOne) {
  { std::ofstream(Path("bad.spin")) << "DAT\n  org 0\n  frobnicate 1, 2\n"; }
  EXPECT_EQ(Run({"--assemble-only", "-o", Path("bad.dat"), Path("bad.spin")}), 1);
  EXPECT_NE(Output().find("bad.spin:3:"), std::string::npos);
  EXPECT_FALSE(fs::exists(Path("bad.dat")));
}

TEST_F(OwletSimProgram, AnInputWithoutEndIsTooLarge) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--list", "/dev/zero"},
                                                std::vector<std::string>{"--image", "/dev/zero", "--run", "10"}}) {
    EXPECT_EQ(Run(args), 1) << args[0];
    EXPECT_NE(Output().find("cannot read /dev/zero: too large"), std::string::npos) << args[0];
  }
}

// A UTF-16 source, as the Propeller Tool saves one, with OBJ children: the
// image is its own DAT, whose "@" counts the children in the header, and
// both --assemble-only and --list say once that the children are left out.
TEST_F(OwletSimProgram, SourceWithObjChildrenIsAssembledForItsOwnDat) {
  const std::string text =
      "OBJ\r\n  uart : \"serial\"\r\nPUB main\r\nDAT\r\n        org 0\r\n        long 0[12]\r\n"
      "entry   jmp #entry\r\nhere    long @here\r\n        byte \"\xB5\", 0\r\n";
  std::string utf16 = "\xFF\xFE";
  for (char c : text) utf16 += std::string{c, '\0'};
  { std::ofstream(Path("top.spin"), std::ios::binary) << utf16; }
  const std::string note = "owlet-sim: top.spin: the code of its OBJ children is not included, only its own DAT\n";

  ASSERT_EQ(Run({"--assemble-only", "-o", Path("top.dat"), Path("top.spin")}), 0);
  EXPECT_EQ(Stderr(), note);
  std::vector<uint8_t> image(48, 0);  // the kernel's twelve longs
  image.insert(image.end(), {0x0C, 0x00, 0x7C, 0x5C, 0x40, 0, 0, 0, 0xB5, 0});  // @here: 12 + 52
  EXPECT_EQ(ReadFile(Path("top.dat")), image);

  ASSERT_EQ(Run({"--list", Path("top.spin")}), 0);
  EXPECT_EQ(Stderr(), note);
  EXPECT_NE(Stdout().find("00D 0034  00000040"), std::string::npos) << Stdout();

  // The debugged cog is the DAT as ever, and nothing is said about children.
  ASSERT_EQ(Run({"--run", "100", "--dump-cog", Path("cog.bin"), Path("top.spin")}), 0);
  EXPECT_EQ(Stderr(), "");
  EXPECT_EQ(LongAt(ReadFile(Path("cog.bin")), 12), 0x5C7C000Cu);
  EXPECT_EQ(LongAt(ReadFile(Path("cog.bin")), 13), 0x40u);
}

TEST_F(OwletSimProgram, BadArgumentsExitTwoWithAMessage) {
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"--frobnicate", "x.spin"},
      {"--port", "six", "x.spin"},
      {"--run"},
      {"--assemble-only", "x.spin"},
      {"--dump-cog", "c.bin", "x.spin"},
      {"a.spin", "b.spin"},
      {"--baud", "9600", "x.spin"},
      {"--baud", "0", "x.binary"},
      {"--serial-in", "in.txt", "x.binary"},
      {"--run", "100", "--serial-in", "in.txt", "x.spin"},
      {"--run", "100", "--dump-cog", "c.bin", "--cog", "8", "x.binary"},
      {"--run", "100", "--cog", "1", "x.binary"},
      {"--instant", "x.eeprom"},
      {"--list", "x.binary"},
  };
  for (const auto& args : bad) {
    EXPECT_EQ(Run(args), 2) << (args.empty() ? "(none)" : args[0]);
    EXPECT_NE(Output().find("owlet-sim: "), std::string::npos);
  }
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(Output().find("Usage: owlet-sim"), std::string::npos);
  EXPECT_EQ(Run({"--version"}), 0);
  EXPECT_NE(Output().find(std::string("owlet-sim ") + OWLET_VERSION + " (build "), std::string::npos);
}

}  // namespace
}  // namespace owlet::sim
