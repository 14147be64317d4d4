// A step as the user sees it: from F8 to "Break" in status field 1 of the
// real desktop program (offscreen, its own timer and event loop), against
// owlet-sim on a pseudo-terminal paced at 115200 baud (not --instant): its
// kernel stand-in, or the whole chip booted from the example's image with the
// real debug kernel. Each step executes one plain instruction, so the bytes
// it moves are always the same: the step's packet, the break report, the
// dump's packet and the 2048-byte dump, and with the three viewers open the
// hub page's packet and its 512 bytes. The figure is the median step, next
// to the line's own time for the same exchange: the same packets sent and
// their answers awaited by a loop that does nothing else, which is what the
// bytes take on the line (the stand-in frames a byte in 11 bit times, the
// real kernel in 10) with the chip's own pauses between them.
//
// Args: the far end (0 the stand-in, 1 the whole chip), and whether the
// COG RAM, Main RAM and pin viewers are open (0 or 1). BM_WatchpointPass
// measures a watchpoint's pass in the same settings.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop_program.h"
#include "core/posix/posix_serial_port.h"
#include "p8x32a/kernel_protocol.h"

namespace owlet {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kComNr = 6;
// djnz_loop.spin: "loop  add sum, count", a plain instruction.
constexpr int32_t kSteppedAddress = 14;
constexpr int kReportBytes = 4;
constexpr int kCogDumpBytes = 2048;
constexpr int kHubPageBytes = 512;

QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_step";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

// owlet-sim serving COM6 in a folder of its own, which becomes the current
// folder so that the debugger finds the port there: djnz_loop.spin on the
// stand-in, or its image with the debug kernel on the whole chip.
class SimInFolder {
public:
  explicit SimInFolder(bool wholeChip) {
    std::string pattern = (fs::temp_directory_path() / "owlet-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
    folder_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(folder_);
    fs::copy_file(std::string(OWLET_EXAMPLES) + "/djnz_loop.spin", "djnz_loop.spin");
    std::string served = "djnz_loop.spin";
    if (wholeChip) {
      served = "djnz_loop.binary";
      const std::string build = std::string("'") + OWLET_BUILD_BIN + "' -o " + served + " djnz_loop.spin";
      if (std::system(build.c_str()) != 0) throw std::runtime_error("owlet-build failed");
    }
    pid_ = fork();
    if (pid_ == 0) {
      freopen("/dev/null", "w", stdout);
      freopen("/dev/null", "w", stderr);
      execl(OWLET_SIM_BIN, OWLET_SIM_BIN, served.c_str(), static_cast<char*>(nullptr));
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

  std::string Source() const { return (folder_ / "djnz_loop.spin").string(); }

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

std::string Status(DesktopProgram& owlet, int field) {
  return owlet.host().StatusField(field)->text().toStdString();
}

// Lets the program handle its events, as its own loop does, until done()
// holds or the time is over.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  return true;
}

void Pump(std::chrono::milliseconds time) {
  RunUntil([] { return false; }, time);
}

// One exchange on the port, alone: the packet, then its answer as soon as
// it is all there.
void Exchange(SerialPort& port, char letter, uint32_t value, int answerBytes) {
  const uint8_t packet[4] = {p8x32a::kernel::kPacketStart, static_cast<uint8_t>(letter | p8x32a::kernel::kLetterBit),
                             static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
  port.Write(packet, 4);
  std::vector<uint8_t> answer(static_cast<size_t>(answerBytes));
  for (int got = 0; got < answerBytes;) {
    if (port.BytesAvailable() == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(20));
      continue;
    }
    got += port.Read(answer.data() + got, answerBytes - got);
  }
}

// The line's own time for a step's exchange, the median of rounds.
double LineMs(bool viewers, int rounds) {
  auto port = PosixSerialPort::Open("COM" + std::to_string(kComNr));
  if (!port) throw std::runtime_error("COM6 does not open");
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    const auto start = Clock::now();
    Exchange(*port, p8x32a::kernel::kStepAt, kSteppedAddress, kReportBytes);
    Exchange(*port, p8x32a::kernel::kDumpCog, 0, kCogDumpBytes);
    if (viewers) Exchange(*port, p8x32a::kernel::kDumpHub, 0, kHubPageBytes);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return Median(times);
}

// The stand-in and the whole chip, each without and with the three viewers.
void BothEndsWithAndWithoutViewers(benchmark::internal::Benchmark* b) {
  b->ArgNames({"whole_chip", "viewers"});
  for (int wholeChip : {0, 1}) {
    for (int viewers : {0, 1}) b->Args({wholeChip, viewers});
  }
  b->UseManualTime()->Unit(benchmark::kMillisecond);
}

// The example loaded in the desktop program, the viewers open or not.
bool Load(DesktopProgram& owlet, const SimInFolder& sim, bool viewers) {
  owlet.Start(sim.Source());
  if (!RunUntil([&] { return Status(owlet, 0).rfind("@$", 0) == 0; }, std::chrono::seconds(10))) return false;
  if (viewers) {
    for (MenuId id : {MenuId::ShowCogViewer, MenuId::ShowHubViewer, MenuId::ShowPinViewer}) {
      owlet.host().Post(Event::MenuCommand(id));
    }
    Pump(std::chrono::milliseconds(300));
  }
  return true;
}

void BM_StepToBreak(benchmark::State& state) {
  App();
  const bool wholeChip = state.range(0) != 0;
  const bool viewers = state.range(1) != 0;
  SimInFolder sim(wholeChip);
  const double lineMs = LineMs(viewers, 10);
  DesktopProgram owlet;
  if (!Load(owlet, sim, viewers)) {
    state.SkipWithError("the example did not load");
    return;
  }
  // The example's marks would plant breakpoints where the step goes.
  owlet.host().Post(Event::MenuCommand(MenuId::ClearAllBreakpoints));

  std::mt19937 rng(20261222);
  std::uniform_int_distribution<int> phaseMs(0, 40);
  std::vector<double> stepsMs;
  for (auto _ : state) {
    // The key comes at any moment of the window's 40 ms timer.
    Pump(std::chrono::milliseconds(phaseMs(rng)));
    owlet.host().RunAsEvent([&] { owlet.program().st().CurrentPc = kSteppedAddress; });
    owlet.host().StatusField(1)->clear();
    const auto start = Clock::now();
    owlet.host().Post(Event::MenuCommand(MenuId::Step));
    if (!RunUntil([&] { return Status(owlet, 1) == "Break"; }, std::chrono::seconds(5))) {
      state.SkipWithError("no break");
      break;
    }
    const std::chrono::duration<double> took = Clock::now() - start;
    state.SetIterationTime(took.count());
    stepsMs.push_back(took.count() * 1000);
  }
  owlet.Shutdown();
  if (stepsMs.empty()) return;
  const double median = Median(stepsMs);
  state.counters["median_ms"] = median;
  state.counters["line_ms"] = lineMs;
  state.counters["over_line_ms"] = median - lineMs;
}

// A pass of a watchpoint: djnz_loop.spin as it comes, its watchpoint on the
// loop's ADD and its breakpoint after the loop; F5 from address 12 passes
// the watchpoint ten times before the break. The figure is the run's time
// over the ten passes, each of which holds the half second's pause.
void BM_WatchpointPass(benchmark::State& state) {
  App();
  constexpr int kPasses = 10;
  const bool wholeChip = state.range(0) != 0;
  const bool viewers = state.range(1) != 0;
  SimInFolder sim(wholeChip);
  DesktopProgram owlet;
  if (!Load(owlet, sim, viewers)) {
    state.SkipWithError("the example did not load");
    return;
  }
  std::vector<double> passesMs;
  for (auto _ : state) {
    // Stop starts the cog afresh at address 12, with the marks as they are.
    owlet.host().Post(Event::MenuCommand(MenuId::Stop));
    owlet.host().StatusField(1)->clear();
    const auto start = Clock::now();
    owlet.host().Post(Event::MenuCommand(MenuId::Run));
    if (!RunUntil([&] { return Status(owlet, 1) == "Break"; }, std::chrono::seconds(30))) {
      state.SkipWithError("no break after the passes");
      break;
    }
    const std::chrono::duration<double> took = Clock::now() - start;
    state.SetIterationTime(took.count() / kPasses);
    passesMs.push_back(took.count() * 1000 / kPasses);
  }
  owlet.Shutdown();
  if (!passesMs.empty()) state.counters["pass_ms"] = Median(passesMs);
}

BENCHMARK(BM_WatchpointPass)->Apply(BothEndsWithAndWithoutViewers)->Iterations(3);

BENCHMARK(BM_StepToBreak)->Apply(BothEndsWithAndWithoutViewers)->Iterations(40);

}  // namespace
}  // namespace owlet
