// The loader against the ROM's booter on the whole virtual chip, in-process
// through the debugger's serial-port interface on a virtual clock: loads into
// RAM and into the EEPROM, the chip found, and every way a load fails.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/virtual_clock.h"
#include "sim/board/board.h"
#include "sim/link/sim_serial_port.h"
#include "tests/support/test_images.h"
#include "toolchain/image/program_image.h"
#include "toolchain/loader/chip_loader.h"

namespace owlet::loader {
namespace {

std::vector<uint8_t> Hello() { return sim::test::BootFixture("hello.binary"); }

std::string HelloText() {
  const std::vector<uint8_t> text = sim::test::BootFixture("hello.serial.txt");
  return {text.begin(), text.end()};
}

image::ProgramImage Booted(const std::vector<uint8_t>& binary) {
  std::string error;
  auto image = image::CheckProgramImage(binary, image::ImageKind::kBinary, error);
  EXPECT_TRUE(image) << error;
  return image.value_or(image::ProgramImage{});
}

// A board on the debugger's side of the line, as the debugger holds it.
struct OnBoard {
  explicit OnBoard(const sim::BoardOptions& options = {}) : board(std::make_unique<sim::Board>(chip, options)) {}
  explicit OnBoard(const image::ProgramImage& quickStart)
      : board(std::make_unique<sim::Board>(chip, quickStart, sim::BoardOptions{})) {}

  LoadResult Load(LoadAction action, const std::vector<uint8_t>& image, ModemLine line = ModemLine::kDtr) {
    LoadRequest request;
    request.action = action;
    request.image = image;
    request.resetLine = line;
    return LoadChip(port, clock, request);
  }
  // What the chip sends within ms milliseconds.
  std::string Listen(int ms) {
    std::string text;
    for (int t = 0; t < ms; ++t) {
      clock.SleepMs(1);
      uint8_t buffer[256];
      const int n = port.BytesAvailable() > 0 ? port.Read(buffer, sizeof buffer) : 0;
      text.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(std::max(n, 0)));
    }
    return text;
  }

  sim::Chip chip;
  std::unique_ptr<sim::Board> board;
  VirtualClock clock;
  sim::SimSerialPort port{*board, clock};
};

TEST(LoadOnBoard, ARamLoadRunsTheProgramOnTheSamePort) {
  OnBoard b;
  const LoadResult result = b.Load(LoadAction::kRam, Hello());
  ASSERT_EQ(result.failure, LoadFailure::kNone) << result.message;
  EXPECT_EQ(result.version, 1);
  EXPECT_EQ(b.Listen(400), HelloText());
  EXPECT_EQ(b.board->Eeprom().Bytes()[0], 0xFF);  // RAM only
}

TEST(LoadOnBoard, TheEepromIsProgrammedVerifiedAndBootsAfterAReset) {
  OnBoard b;
  const LoadResult result = b.Load(LoadAction::kEepromStop, Hello());
  ASSERT_EQ(result.failure, LoadFailure::kNone) << result.message;
  const std::vector<uint8_t> eeprom(b.board->Eeprom().Bytes().begin(), b.board->Eeprom().Bytes().end());
  EXPECT_EQ(eeprom, sim::test::BootFixture("hello.eeprom"));
  EXPECT_EQ(b.Listen(300), "");  // stopped
  EXPECT_TRUE(b.board->Stopped());
  b.port.SetModemLine(ModemLine::kDtr, false);
  b.port.SetModemLine(ModemLine::kDtr, true);
  EXPECT_EQ(b.Listen(2500), HelloText());
}

TEST(LoadOnBoard, ProgrammedToRunTheEepromsProgramRunsAtOnce) {
  OnBoard b;
  ASSERT_EQ(b.Load(LoadAction::kEepromRun, sim::test::BootFixture("hello.eeprom")).failure, LoadFailure::kNone);
  EXPECT_EQ(b.Listen(400), HelloText());
}

TEST(LoadOnBoard, FindingTheChipLoadsNothingAndStopsIt) {
  OnBoard b;
  const LoadResult result = b.Load(LoadAction::kFind, {});
  ASSERT_EQ(result.failure, LoadFailure::kNone) << result.message;
  EXPECT_EQ(result.version, 1);
  b.Listen(50);
  EXPECT_TRUE(b.board->Stopped());
}

// The booter times the host's pulses, so the load works at whatever rate
// RCFAST runs, from the slowest chip to the fastest.
TEST(LoadOnBoard, TheLoadWorksAtEitherEndOfRcFastsRange) {
  for (int64_t hz : {8'000'000, 20'000'000}) {
    sim::BoardOptions options;
    options.rcFastHz = hz;
    OnBoard b(options);
    const LoadResult result = b.Load(LoadAction::kEepromRun, Hello());
    ASSERT_EQ(result.failure, LoadFailure::kNone) << hz << ": " << result.message;
    EXPECT_EQ(b.Listen(400), HelloText()) << hz;
  }
}

// A USB serial adapter's latency: what the chip sends reaches the host only
// this long after it came, in bursts, as an adapter's latency timer hands
// it on.
class Late : public SerialPort {
public:
  Late(SerialPort& port, Clock& clock, int64_t latencyUs) : port_(port), clock_(clock), latencyUs_(latencyUs) {}
  int BytesAvailable() override {
    Collect();
    int n = 0;
    for (const auto& [at, byte] : arrived_) n += clock_.NowUs() >= at + latencyUs_ ? 1 : 0;
    return n;
  }
  int Read(uint8_t* buffer, int n) override {
    const int ready = std::min(n, BytesAvailable());
    for (int k = 0; k < ready; ++k) {
      buffer[k] = arrived_.front().second;
      arrived_.pop_front();
    }
    return ready;
  }
  int Write(const uint8_t* data, int n) override { return port_.Write(data, n); }
  bool SetModemLine(ModemLine line, bool asserted) override { return port_.SetModemLine(line, asserted); }

private:
  void Collect() {
    uint8_t buffer[256];
    for (int n; (n = std::min<int>(port_.BytesAvailable(), sizeof buffer)) > 0;) {
      n = port_.Read(buffer, n);
      for (int k = 0; k < n; ++k) arrived_.push_back({clock_.NowUs(), buffer[k]});
    }
  }

  SerialPort& port_;
  Clock& clock_;
  int64_t latencyUs_;
  std::deque<std::pair<int64_t, uint8_t>> arrived_;
};

// The answers' time limits leave room for an adapter's latency: the FTDI
// chips' default 16 ms, and far more.
TEST(LoadOnBoard, AnAdaptersLatencyDoesNotStopALoad) {
  const std::vector<uint8_t> hello = Hello();
  for (int64_t latencyMs : {16, 64}) {
    OnBoard b;
    Late late(b.port, b.clock, latencyMs * 1000);
    LoadRequest request;
    request.action = LoadAction::kEepromRun;
    request.image = hello;
    const LoadResult result = LoadChip(late, b.clock, request);
    EXPECT_EQ(result.failure, LoadFailure::kNone) << latencyMs << " ms: " << result.message;
    const std::vector<uint8_t> eeprom(b.board->Eeprom().Bytes().begin(), b.board->Eeprom().Bytes().end());
    EXPECT_EQ(eeprom, sim::test::BootFixture("hello.eeprom")) << latencyMs;
  }
}

// A port whose far end goes deaf after a number of bytes, as a board whose
// cable comes off in the middle of a load.
class Cut : public SerialPort {
public:
  Cut(SerialPort& port, size_t after) : port_(port), left_(after) {}
  int BytesAvailable() override { return port_.BytesAvailable(); }
  int Read(uint8_t* buffer, int n) override { return port_.Read(buffer, n); }
  int Write(const uint8_t* data, int n) override {
    const int passed = static_cast<int>(std::min<size_t>(left_, static_cast<size_t>(n)));
    left_ -= static_cast<size_t>(passed);
    if (passed > 0) port_.Write(data, passed);
    return n;
  }
  bool SetModemLine(ModemLine line, bool asserted) override { return port_.SetModemLine(line, asserted); }

private:
  SerialPort& port_;
  size_t left_;
};

struct Failed {
  const char* name;
  LoadFailure failure;
  const char* message;
};

TEST(LoadOnBoard, EachFailureIsToldApart) {
  std::vector<uint8_t> damaged = Hello();
  damaged[0x40] ^= 0x01;
  const Failed cases[] = {
      {"no chip", LoadFailure::kNoChip, "no chip answered: nothing came back after the reset"},
      {"reset on RTS", LoadFailure::kNoChip, "is its reset wired to RTS?"},
      {"a program answers", LoadFailure::kHandshake, "the handshake failed"},
      {"checksum", LoadFailure::kChecksum, "the chip refused the image: its checksum is wrong"},
      {"write-protected", LoadFailure::kEepromVerify, "the EEPROM did not verify"},
      {"cut", LoadFailure::kStopped, "the chip stopped answering after the image (no checksum answer)"},
      {"too large", LoadFailure::kImage, "the image is larger than hub RAM"},
  };
  const std::vector<uint8_t> hello = Hello();
  for (const Failed& c : cases) {
    const std::string name = c.name;
    LoadResult result;
    if (name == "no chip") {
      OnBoard b(Booted(sim::test::BootFixture("launch1.binary")));  // silent, and no booter
      result = b.Load(LoadAction::kRam, Hello());
    } else if (name == "reset on RTS") {
      OnBoard b;  // a blank EEPROM: the booter has stopped the chip; RTS does not reset it
      b.Listen(3000);
      result = b.Load(LoadAction::kRam, Hello(), ModemLine::kRts);
    } else if (name == "a program answers") {
      OnBoard b(Booted(Hello()));  // no booter: hello itself talks after the reset
      result = b.Load(LoadAction::kRam, Hello());
    } else if (name == "checksum") {
      OnBoard b;
      result = b.Load(LoadAction::kRam, damaged);
      EXPECT_EQ(b.Listen(300), "") << "the refused image must not run";
    } else if (name == "write-protected") {
      OnBoard b;
      b.board->Eeprom().SetWriteProtect(true);
      result = b.Load(LoadAction::kEepromRun, Hello());
    } else if (name == "cut") {
      OnBoard b;
      Cut cut(b.port, 1200);
      LoadRequest request;
      request.image = hello;
      result = LoadChip(cut, b.clock, request);
    } else {
      OnBoard b;
      result = b.Load(LoadAction::kRam, std::vector<uint8_t>(0x8004, 0));
    }
    EXPECT_EQ(result.failure, c.failure) << name << ": " << result.message;
    EXPECT_NE(result.message.find(c.message), std::string::npos) << name << ": " << result.message;
  }
}

}  // namespace
}  // namespace owlet::loader
