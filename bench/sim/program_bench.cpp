// SPDX-License-Identifier: GPL-3.0-or-later
// Real programs on the whole chip as owlet-sim --fast runs them, in chip
// seconds per second of the host (1 is real time): Spin programs compiled
// by the project's compiler (bench/sim/programs), booted through the ROM's
// interpreter, each reporting on the serial line through a driver whose
// transmitter is a counter. What they send is checked, so a figure is never
// that of a program gone wrong.
#include <benchmark/benchmark.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "sim/board/board.h"
#include "toolchain/build/build_image.h"
#include "toolchain/image/program_image.h"

namespace owlet::sim {
namespace {

struct Booted {
  Chip chip;
  std::unique_ptr<Board> board;
  std::string sent;

  explicit Booted(const std::string& program) {
    build::BuildRequest request;
    request.source = std::string(OWLET_BENCH_PROGRAMS) + "/" + program;
    build::BuildResult built = build::BuildImage("program_bench", request);
    std::string error = built.error;
    std::optional<image::ProgramImage> checked;
    if (built.status == 0) checked = image::CheckProgramImage(built.image, image::ImageKind::kBinary, error);
    if (!checked) throw std::runtime_error(error);
    BoardOptions options;
    options.fast = true;
    board = std::make_unique<Board>(chip, *checked, options);
  }
  uint64_t Ms(uint64_t ms) const { return static_cast<uint64_t>(chip.ClockHz()) / 1000 * ms; }
  void Take() {
    char buffer[4096];
    for (int n; (n = board->Take(reinterpret_cast<uint8_t*>(buffer), sizeof buffer)) > 0;) sent.append(buffer, n);
  }
};

// Runs the program for two seconds of the chip's time in 10 ms slices;
// `expected` must have come on the line by then.
void RunProgram(benchmark::State& state, const std::string& program, const std::string& expected) {
  Booted b(program);
  double chipSeconds = 0;
  for (auto _ : state) {
    b.board->RunFor(b.Ms(10));
    b.Take();
    chipSeconds += 0.010;
  }
  if (b.sent.find(expected) == std::string::npos)
    state.SkipWithError(("the program did not send \"" + expected + "\": " + b.sent.substr(0, 80)).c_str());
  state.counters["chip s/s"] = benchmark::Counter(chipSeconds, benchmark::Counter::kIsRate);
}

// Spin formats lines that the serial driver's counter sends: the line is
// almost always busy.
void BM_SerialThroughACounter(benchmark::State& state) {
  RunProgram(state, "serial_demo.spin", "count 5 $0000B99A\r\n");
}
BENCHMARK(BM_SerialThroughACounter)->Unit(benchmark::kMillisecond)->Iterations(200);

// Square roots and a sum in two PASM float cogs, driven by Spin.
void BM_FloatInPasmCogs(benchmark::State& state) { RunProgram(state, "float_demo.spin", "4 2000 1423611\r\n"); }
BENCHMARK(BM_FloatInPasmCogs)->Unit(benchmark::kMillisecond)->Iterations(200);

// Four PASM cogs busy beside Spin and the serial driver.
void BM_SixBusyCogs(benchmark::State& state) { RunProgram(state, "busy_cogs.spin", "1 C2AF6780 8493B6B6"); }
BENCHMARK(BM_SixBusyCogs)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
}  // namespace owlet::sim
