// A chip slower than real time: owlet-sim still serves its port and obeys
// SIGTERM. The chip is made slow by what the program does (a counter in
// LOGIC mode, which the engine steps clock by clock, or the same brought
// about by a few host bytes) and, whatever the engine's speed, by a device
// on its pins that costs wall-clock time.

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/posix/posix_clock.h"
#include "core/posix/posix_serial_port.h"
#include "sim/link/pty_link.h"
#include "sim/link/pty_server.h"
#include "sim/standin/kernel_stand_in.h"
#include "tests/support/tool_program.h"

namespace owlet::sim {
namespace {

using Clock = std::chrono::steady_clock;

// What the stand-in answers to "i" for a source whose first org is at the
// start of its DAT.
const std::vector<uint8_t> kInfo = {0x18, 0, 0, 0};

class ServedChip : public OwletSimProgram {
protected:
  // The debugger's Stop: a raw byte that halts the code; then the info
  // request. How long the answer took, or nothing when it did not come.
  static std::optional<Clock::duration> StopAndAskInfo(SerialPort& port);
};

std::optional<Clock::duration> ServedChip::StopAndAskInfo(SerialPort& port) {
  const uint8_t stop = 0x01;
  port.Write(&stop, 1);
  // The pin reports the running code sent until then.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::vector<uint8_t> stale(64 * 1024);
  port.Read(stale.data(), std::min<int>(port.BytesAvailable(), static_cast<int>(stale.size())));
  const auto asked = Clock::now();
  Send(port, 'i', 0);
  // Waits far longer than the bound, to tell a late answer from none.
  std::vector<uint8_t> answer;
  while (answer.size() < kInfo.size() && Clock::now() - asked < std::chrono::seconds(5)) {
    uint8_t byte = 0;
    if (port.Read(&byte, 1) == 1) answer.push_back(byte);
  }
  if (answer != kInfo) return std::nullopt;
  return Clock::now() - asked;
}

struct SlowProgram {
  const char* name;
  std::string source;
  std::vector<uint8_t> hostBytes;  // what sets the chip going
};

void PrintTo(const SlowProgram& program, std::ostream* out) { *out << program.name; }

class StalledChip : public ServedChip, public ::testing::WithParamInterface<SlowProgram> {};

TEST_P(StalledChip, StopIsAnsweredAndSigtermObeyedWithinASecond) {
  const SlowProgram& program = GetParam();
  WriteFile("slow.spin", std::vector<uint8_t>(program.source.begin(), program.source.end()));
  pid_ = Start({"--port", "41", Path("slow.spin")});
  ASSERT_TRUE(AwaitOutput("listening on COM41"));
  auto port = PosixSerialPort::Open(Path("COM41"));
  ASSERT_NE(port, nullptr);
  port->Write(program.hostBytes.data(), static_cast<int>(program.hostBytes.size()));
  // Long enough for a chip that falls behind to be far behind.
  std::this_thread::sleep_for(std::chrono::seconds(2));

  const auto answered = StopAndAskInfo(*port);
  ASSERT_TRUE(answered.has_value()) << "no answer to the info request";
  EXPECT_LT(*answered, std::chrono::seconds(1));

  const auto terminated = Clock::now();
  kill(pid_, SIGTERM);
  int status = -1;
  while (Clock::now() - terminated < std::chrono::seconds(1) && waitpid(pid_, &status, WNOHANG) == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(WIFEXITED(status)) << "still running a second after SIGTERM";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  pid_ = -1;
}

constexpr char kKernel[] =
    "DAT\n"
    "              org     0\n"
    "owlet         long    0[12]\n";

const std::string kCounterSource = std::string(kKernel) +
                                   "start         mov     ctra, mode\n"
                                   "              mov     frqa, #1\n"
                                   "loop          jmp     #loop\n"
                                   "mode          long    $7C00_0000\n";
const std::string kLoopSource = std::string(kKernel) + "loop          jmp     #loop\n";

INSTANTIATE_TEST_SUITE_P(
    Programs, StalledChip,
    ::testing::Values(SlowProgram{"CounterInLogicMode", kCounterSource, {0x05, 'r' | 0x80, 12, 0}},
                      // An instruction stepped with "e" that sets CTRA going.
                      SlowProgram{"SixteenHostBytes",
                                  kLoopSource,
                                  {0x05, 0xEC, 0xDA, 0xF0, 0x05, 0xF0, 0xF8, 0xE5, 0x05, 0xE8, 0xCF, 0xC5, 0x05,
                                   0xE5, 0x03, 0xBE}}),
    [](const auto& param) { return std::string(param.param.name); });

// Costs a millisecond of wall-clock time every thousand clocks: a chip that
// runs a million clocks a second, 80 times slower than real time, on any
// host.
class Treacle : public PinDevice {
public:
  uint64_t NextAct() const override { return next_; }
  void Act(Chip& /*chip*/, uint64_t clock) override {
    next_ = clock + 1000;
    const auto until = Clock::now() + std::chrono::milliseconds(1);
    while (Clock::now() < until) {
    }
  }

private:
  uint64_t next_ = 0;
};

// A DAT image of the examples' form: the kernel's twelve longs, then
// "loop jmp #loop" at cog address 12.
std::vector<uint8_t> LoopImage() {
  std::vector<uint8_t> image(4 * kKernelLongs, 0);
  for (int shift = 0; shift < 32; shift += 8) image.push_back(static_cast<uint8_t>(0x5C7C000Cu >> shift));
  return image;
}

// The pseudo-terminal served round after round on a thread of its own, as
// owlet-sim's main loop serves it, noting the longest round.
class Serving {
public:
  Serving(PtyLink& link, SerialEnd& end) : server_(link, end, clock_), thread_([this] { Loop(); }) {}
  ~Serving() { Stop(); }
  Serving(const Serving&) = delete;
  Serving& operator=(const Serving&) = delete;

  void Stop() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
  }
  int64_t LongestRoundUs() const { return longestRoundUs_; }

private:
  void Loop() {
    while (!done_) {
      const auto start = Clock::now();
      server_.ServeOnce(1);
      const int64_t us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
      longestRoundUs_ = std::max<int64_t>(longestRoundUs_, us);
    }
  }

  PosixClock clock_;
  PtyServer server_;
  std::atomic<bool> done_{false};
  std::atomic<int64_t> longestRoundUs_{0};
  std::thread thread_;
};

TEST_F(ServedChip, AChipEightyTimesSlowerThanRealTimeStillAnswersAStopWithinASecond) {
  Treacle treacle;
  KernelStandIn standIn;
  standIn.Load(LoopImage(), 0, 0);
  standIn.ChipRef().Attach(&treacle);
  PtyLink link;
  std::string error;
  ASSERT_TRUE(link.Open(dir_, 42, error)) << error;
  Serving serving(link, standIn);

  auto port = PosixSerialPort::Open(link.LinkPath());
  ASSERT_NE(port, nullptr);
  Send(*port, 'r', 12);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const auto answered = StopAndAskInfo(*port);
  serving.Stop();

  ASSERT_TRUE(answered.has_value()) << "no answer to the info request";
  EXPECT_LT(*answered, std::chrono::seconds(1));
  EXPECT_LT(serving.LongestRoundUs(), 500'000) << "a round of serving waits for the chip";
}

}  // namespace
}  // namespace owlet::sim
