// A step as the user sees it: from F8 to "Break" in the status bar, against
// owlet-sim on a pseudo-terminal paced at 115200 baud (not --instant), with
// the real serial port and the real clock. Each step executes one plain
// instruction, so the bytes it moves are always the same: the step's packet,
// the break report, the dump's packet and the 2048-byte dump. The figure is
// the median step, next to the time those bytes take on the line.
//
// Arg: the poll's period in ms. 40 is the main window's timer, whose phase
// against the key press is random (the bench waits a random part of a period
// before each step); 1 shows the debugger's own time beside the line's.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/execution.h"
#include "core/kernel_link.h"
#include "core/posix/posix_clock.h"
#include "core/posix/posix_serial_port.h"
#include "tests/support/recording_components.h"
#include "tests/support/recording_ui_host.h"

namespace owlet {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kComNr = 6;
// djnz_loop.spin: "loop  add sum, count", a plain instruction.
constexpr int32_t kSteppedAddress = 14;
constexpr int kStepLineBytes = 4 + 4 + 4 + 2048;
constexpr double kBitsPerByte = 11;  // start bit, 8 data bits, 2 stop bits
constexpr double kLineMs = kStepLineBytes * kBitsPerByte / 115200 * 1000;

// owlet-sim serving COM6 in a folder of its own, which becomes the current
// folder so that the debugger finds the port there.
class SimInFolder {
public:
  SimInFolder() {
    std::string pattern = (fs::temp_directory_path() / "owlet-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
    folder_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(folder_);
    const std::string source = std::string(OWLET_EXAMPLES) + "/djnz_loop.spin";
    pid_ = fork();
    if (pid_ == 0) {
      freopen("/dev/null", "w", stdout);
      freopen("/dev/null", "w", stderr);
      execl(OWLET_SIM_BIN, OWLET_SIM_BIN, source.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    std::error_code ec;
    while (!fs::exists("COM" + std::to_string(kComNr), ec)) {
      if (Clock::now() > deadline) throw std::runtime_error("owlet-sim did not come up");
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~SimInFolder() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  SimInFolder(const SimInFolder&) = delete;
  SimInFolder& operator=(const SimInFolder&) = delete;

private:
  fs::path folder_;
  fs::path previous_;
  pid_t pid_ = -1;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_StepToBreak(benchmark::State& state) {
  const auto period = std::chrono::milliseconds(state.range(0));
  SimInFolder sim;
  PosixClock clock;
  PosixSerialPortOpener ports;
  testing::RecordingUiHost ui{clock};
  MenuModel menu;
  testing::RecordingComponents components;  // no listing rows, no viewers: nothing checked, nothing to refresh
  auto st = std::make_unique<DebugState>();
  st->ComNr = kComNr;
  Context cx{*st, ui, clock, ports, menu, components};
  OpenPort(cx);
  if (!st->PortOpen()) {
    state.SkipWithError("COM6 does not open");
    return;
  }
  CogDump(cx);

  std::mt19937 rng(20261222);
  std::uniform_int_distribution<int> phaseUs(0, static_cast<int>(state.range(0)) * 1000);
  std::vector<double> stepsMs;
  // The timer runs on its own; a step starts anywhere between two ticks.
  const auto epoch = Clock::now();
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::microseconds(phaseUs(rng)));
    st->CurrentPc = kSteppedAddress;
    const auto start = Clock::now();
    Step(cx);
    const auto nextTick = epoch + ((start - epoch) / period + 1) * period;
    for (auto tick = nextTick; st->RunState != kIdle; tick += period) {
      std::this_thread::sleep_until(tick);
      PollKernel(cx);
    }
    const std::chrono::duration<double> took = Clock::now() - start;
    if (ui.status[1] != "Break") {
      state.SkipWithError("no break");
      return;
    }
    state.SetIterationTime(took.count());
    stepsMs.push_back(took.count() * 1000);
  }
  const double median = Median(stepsMs);
  state.counters["median_ms"] = median;
  state.counters["line_ms"] = kLineMs;
  state.counters["over_line_ms"] = median - kLineMs;
}

BENCHMARK(BM_StepToBreak)->Arg(40)->Arg(1)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace owlet
