/*
 * Tests the serial port against real kernel terminals: the port opens the slave path of a
 * pseudo-terminal while the test reads and writes the master side. Line settings are read back
 * through a second descriptor on the same device, and time-outs are measured with the steady
 * clock. The opener tests run in a temporary current folder, because COM links are looked up
 * relative to it. The last test puts a real port under the kernel link and closes the master, to
 * see what the user is told when a device vanishes.
 */
#include "core/posix/posix_serial_port.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/kernel_link.h"
#include "core/posix/posix_clock.h"
#include "tests/support/recording_components.h"
#include "tests/support/recording_ui_host.h"

namespace owlet {
namespace {

// A pseudo-terminal: the test plays the chip on the master side.
struct Pty {
  int master = -1;
  std::string slave;
  // The order matters: the slave can be opened only after grantpt and unlockpt. ptsname returns a
  // static buffer, so its text is copied into the string at once.
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master);
    unlockpt(master);
    slave = ptsname(master);
  }
  ~Pty() { CloseMaster(); }
  // Setting master to -1 makes a second call harmless: a test can hang up early, and the
  // destructor then does not close a descriptor number that may have been reused.
  void CloseMaster() {
    if (master >= 0) close(master);
    master = -1;
  }
  // ASSERT_EQ returns from the function it stands in, so this must return void; a failed write
  // ends Send, not the test that called it.
  void Send(std::initializer_list<uint8_t> bytes) {
    const std::vector<uint8_t> v(bytes);
    ASSERT_EQ(write(master, v.data(), v.size()), static_cast<ssize_t>(v.size()));
  }
};

int64_t ElapsedMs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since)
      .count();
}

TEST(PosixSerialPort, SetsTheLineRawAt115200With8DataBitsAnd2StopBits) {
  Pty pty;
  auto port = PosixSerialPort::Open(pty.slave);
  ASSERT_NE(port, nullptr);
  // Terminal settings belong to the device, not to a descriptor, so a second descriptor shows what
  // Open has set. O_NOCTTY keeps the terminal from becoming the test's controlling terminal.
  const int probe = open(pty.slave.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(probe, 0);
  termios tio{};
  ASSERT_EQ(tcgetattr(probe, &tio), 0);
  close(probe);
  EXPECT_EQ(cfgetispeed(&tio), static_cast<speed_t>(B115200));
  EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B115200));
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_NE(tio.c_cflag & CSTOPB, 0u);
  EXPECT_EQ(tio.c_cflag & PARENB, 0u);
  EXPECT_NE(tio.c_cflag & CLOCAL, 0u);
  EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u);
  EXPECT_NE(tio.c_iflag & INPCK, 0u);
  // With these input flags set the driver would swallow or change data: 0x11 and 0x13 as flow
  // control, 0x0D turned into 0x0A, and the eighth bit stripped.
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(tio.c_oflag & OPOST, 0u);
}

// A board resets on a DTR edge: closing the port must not drop DTR (HUPCL),
// or the next open raises it again and resets the chip. The setting stays
// with the device after the close.
TEST(PosixSerialPort, LeavesDtrAsItIsWhenItCloses) {
  Pty pty;
  // This descriptor keeps the slave open through both rounds, so the settings can still be read
  // after the port has closed.
  const int keeper = open(pty.slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(keeper, 0);
  termios tio{};
  ASSERT_EQ(tcgetattr(keeper, &tio), 0);
  // HUPCL is switched on first, so that finding it clear later shows that Open cleared it and not
  // that it was never set.
  tio.c_cflag |= HUPCL;
  ASSERT_EQ(tcsetattr(keeper, TCSANOW, &tio), 0);
  for (int open_close = 0; open_close < 2; ++open_close) {
    auto port = PosixSerialPort::Open(pty.slave);
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(tcgetattr(keeper, &tio), 0);
    EXPECT_EQ(tio.c_cflag & HUPCL, 0u) << "open " << open_close;
    port.reset();
    ASSERT_EQ(tcgetattr(keeper, &tio), 0);
    EXPECT_EQ(tio.c_cflag & HUPCL, 0u) << "after close " << open_close;
  }
  close(keeper);
}

TEST(PosixSerialPort, IsUsedExclusively) {
  Pty pty;
  auto port = PosixSerialPort::Open(pty.slave);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(PosixSerialPort::Open(pty.slave), nullptr) << "a second user is refused";
  const int probe = open(pty.slave.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  int exclusive = 0;
  if (probe >= 0) {
    ASSERT_EQ(ioctl(probe, TIOCGEXCL, &exclusive), 0);
    close(probe);
  }
  EXPECT_EQ(exclusive, 1);
  port.reset();
  EXPECT_NE(PosixSerialPort::Open(pty.slave), nullptr) << "free again once closed";
}

TEST(PosixSerialPort, RefusesWhatIsNoSerialDevice) {
  EXPECT_EQ(PosixSerialPort::Open("/nonexistent/COM6"), nullptr);
  EXPECT_EQ(PosixSerialPort::Open("/dev/null"), nullptr);
}

TEST(PosixSerialPort, CarriesBytesBothWays) {
  Pty pty;
  auto port = PosixSerialPort::Open(pty.slave);
  ASSERT_NE(port, nullptr);
  const uint8_t packet[] = {0x05, 0xF2, 0x0C, 0x01};
  EXPECT_EQ(port->Write(packet, 4), 4);
  uint8_t got[4] = {};
  ASSERT_EQ(read(pty.master, got, 4), 4);
  EXPECT_EQ(std::vector<uint8_t>(got, got + 4), std::vector<uint8_t>(packet, packet + 4));

  pty.Send({0x06, 0x7F, 0x11, 0x13, 0x0D, 0x0A, 0x00});  // flow-control and line-end bytes pass as they are
  // Bytes written to the master may reach the slave's input queue a little later, so this polls
  // for up to about 100 ms before the count is checked.
  for (int i = 0; i < 100 && port->BytesAvailable() < 7; ++i) usleep(1000);
  EXPECT_EQ(port->BytesAvailable(), 7);
  uint8_t in[7] = {};
  EXPECT_EQ(port->Read(in, 7), 7);
  EXPECT_EQ(std::vector<uint8_t>(in, in + 7), (std::vector<uint8_t>{0x06, 0x7F, 0x11, 0x13, 0x0D, 0x0A, 0x00}));
}

TEST(PosixSerialPort, AShortReadEndsAfterTheGapBetweenTwoBytes) {
  Pty pty;
  auto port = PosixSerialPort::Open(pty.slave);
  ASSERT_NE(port, nullptr);
  pty.Send({1, 2, 3});
  uint8_t in[10] = {};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(port->Read(in, 10), 3);
  const int64_t ms = ElapsedMs(start);
  // The gap after the last byte is 100 ms; the whole read may take 200 ms.
  EXPECT_GE(ms, 90);
  // The limit lies below the total time-out of 10 x 10 + 100 = 200 ms, so a read that ignored the
  // gap and ran to the total would fail here. The lower bound is under 100 ms because the bytes
  // are sent before the clock starts.
  EXPECT_LT(ms, 195);
}

TEST(PosixSerialPort, AReadWithoutDataEndsAfterTheTotalTimeOut) {
  Pty pty;
  auto port = PosixSerialPort::Open(pty.slave);
  ASSERT_NE(port, nullptr);
  uint8_t in[10] = {};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(port->Read(in, 10), 0);
  const int64_t ms = ElapsedMs(start);
  EXPECT_GE(ms, 190);  // 10 ms a byte asked for, plus 100 ms
  EXPECT_LT(ms, 1000);
}

TEST(PosixSerialPort, AVanishedDeviceFindsNoDataAndDoesNotHang) {
  Pty pty;
  auto port = PosixSerialPort::Open(pty.slave);
  ASSERT_NE(port, nullptr);
  // Closing the master hangs up the slave, which is how an unplugged device looks to the open
  // port.
  pty.CloseMaster();
  const auto start = std::chrono::steady_clock::now();
  uint8_t in[2048] = {};
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(port->BytesAvailable(), 0);
    // The time-out for 2048 bytes would be 2048 x 10 + 100 = 20580 ms, so fifty rounds stay under
    // a second only if the read notices the hang-up and returns at once.
    EXPECT_EQ(port->Read(in, 2048), 0);
    // Zero and a negative result both pass, as either means that nothing was sent.
    EXPECT_LE(port->Write(in, 4), 0);
  }
  EXPECT_LT(ElapsedMs(start), 1000) << "gone means gone at once, not a time-out each call";
}

// Gives each test an empty current folder of its own, since the opener looks for its COM entries
// there. The current folder belongs to the whole process, so TearDown goes back to the old one
// before it removes the temporary one.
class PortOpenerInTempFolder : public ::testing::Test {
protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    // mkdtemp overwrites the X characters in place, so the name must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/owlet-port-XXXXXX";
    dir_ = mkdtemp(name);
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path old_, dir_;
};

TEST_F(PortOpenerInTempFolder, ComNumberMapsToTheLocalLinkOrToTtyUsb) {
  Pty pty;
  std::filesystem::create_symlink(pty.slave, "COM7");
  // An entry in the current folder wins. Without one, COM n maps to ttyUSB n-1, so 3 gives
  // /dev/ttyUSB2.
  EXPECT_EQ(PosixSerialPortOpener::DevicePath(7), "COM7");
  EXPECT_EQ(PosixSerialPortOpener::DevicePath(3), "/dev/ttyUSB2");
  EXPECT_EQ(PosixSerialPortOpener::DevicePath(1), "/dev/ttyUSB0");
  PosixSerialPortOpener opener;
  auto port = opener.Open(7);
  ASSERT_NE(port, nullptr);
  port->Write(reinterpret_cast<const uint8_t*>("\x05\xE9\x00\x00"), 4);
  uint8_t got[4] = {};
  EXPECT_EQ(read(pty.master, got, 4), 4);
  EXPECT_EQ(got[1], 0xE9);
}

TEST_F(PortOpenerInTempFolder, ADanglingLinkIsNotFound) {
  // A link can be made to a target that does not exist. The message must name the link and its
  // target, which sets this case apart from a missing COM entry, where the ttyUSB path is tried.
  std::filesystem::create_symlink("/dev/pts/999999", "COM8");
  PosixSerialPortOpener opener;
  EXPECT_EQ(opener.Open(8), nullptr);
  EXPECT_EQ(opener.OpenProblem(),
            "COM8 in " + std::filesystem::current_path().string() + " links to /dev/pts/999999, which does not exist");
}

// What a failed open tried, for the user.
TEST_F(PortOpenerInTempFolder, AFailedOpenSaysWhatItTriedAndWhy) {
  PosixSerialPortOpener opener;
  const std::string here = std::filesystem::current_path().string();
  // With no COM4000 link in the fresh folder, the opener falls back to 4000 - 1 = 3999, and the
  // message names both places.
  EXPECT_EQ(opener.Open(4000), nullptr);
  EXPECT_EQ(opener.OpenProblem(), "no COM4000 in " + here + ", and /dev/ttyUSB3999 does not exist");
  EXPECT_EQ(opener.DeviceName(4000), "/dev/ttyUSB3999");

  // A plain file is no serial port.
  std::ofstream("COM9") << "text";
  EXPECT_EQ(opener.Open(9), nullptr);
  EXPECT_EQ(opener.OpenProblem(), "COM9 refuses the serial line's settings: is it a serial port? (in " + here + ")");
  EXPECT_EQ(opener.DeviceName(9), "COM9");

  // A device that another program holds.
  Pty pty;
  std::filesystem::create_symlink(pty.slave, "COM5");
  auto first = opener.Open(5);
  ASSERT_NE(first, nullptr);
  // A successful open clears the text left by the COM9 failure, so an old problem is not reported
  // for a port that works.
  EXPECT_EQ(opener.OpenProblem(), "");
  EXPECT_EQ(opener.Open(5), nullptr);
  EXPECT_EQ(opener.OpenProblem(), "COM5 is in use by another program (in " + here + ")");
}

TEST(PosixSerialPort, TheKernelLinkReportsNoDataWhenTheDeviceVanishes) {
  Pty pty;
  auto state = std::make_unique<DebugState>();
  PosixClock clock;
  testing::RecordingUiHost ui(clock);
  MenuModel menu;
  testing::RecordingComponents components;
  // Ignores the COM number and opens the path it was given, so the kernel link runs over a real
  // descriptor instead of a recorded line.
  struct OneDevice : SerialPortOpener {
    std::string path;
    std::unique_ptr<SerialPort> Open(int) override { return PosixSerialPort::Open(path); }
  } ports;
  ports.path = pty.slave;
  Context cx{*state, ui, clock, ports, menu, components};
  OpenPort(cx);
  ASSERT_TRUE(state->PortOpen());
  // The hang-up must come after OpenPort has succeeded: CogDump then starts with a port that
  // counts as open but has no device behind it.
  pty.CloseMaster();
  CogDump(cx);
  ASSERT_EQ(ui.messageBoxes.size(), 1u);
  // rfind with position 0 can match only at the start, so this tests a prefix and leaves the rest
  // of the status text free.
  EXPECT_EQ(ui.status[1].rfind("propeller does not respond", 0), 0u) << ui.status[1];
}

}  // namespace
}  // namespace owlet
