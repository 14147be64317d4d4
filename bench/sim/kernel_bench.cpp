// SPDX-License-Identifier: GPL-3.0-or-later
// What the debug kernel (kernel/) costs the whole virtual chip, in chip
// seconds per second of the host: waiting for the debugger, beside code
// that waits and beside code in a tight loop, and one cog dump. A figure
// below 1 chip s/s means owlet-sim falls behind real time.
#include <benchmark/benchmark.h>

#include <string>

#include "sim/board/board.h"
#include "toolchain/kernel_image/debug_image.h"
#include "toolchain/kernel_image/kernel_sources.h"
#include "toolchain/image/program_image.h"

namespace owlet::sim {
namespace {

// The stub, then the user's code from cog address 12.
std::string Source(const std::string& code) {
  const std::string_view stub = image::KernelStubSource();
  return "CON\n  _clkmode = xtal1 + pll16x\n  _xinfreq = 5_000_000\n" +
         std::string(stub.substr(stub.find("\nDAT\n"))) + code;
}

const char kWaitLoop[] =
    "loop          mov     time, cnt\n"
    "              add     time, period\n"
    "              waitcnt time, #0\n"
    "              jmp     #loop\n"
    "period        long    800_000\n"
    "time          res     1\n";
const char kTightLoop[] = "loop          jmp     #loop\n";

struct Booted {
  Chip chip;
  std::unique_ptr<Board> board;

  explicit Booted(const std::string& code) {
    std::string error;
    std::optional<std::vector<uint8_t>> bytes = image::BuildDebugImage(pasm::Assemble(Source(code)), 0, error);
    std::optional<image::ProgramImage> image;
    if (bytes) image = image::CheckProgramImage(*bytes, image::ImageKind::kBinary, error);
    if (!image) throw std::runtime_error(error);
    board = std::make_unique<Board>(chip, *image, BoardOptions{});
    board->RunFor(Ms(20));  // the monitor listens
  }
  uint64_t Ms(uint64_t ms) const { return static_cast<uint64_t>(chip.ClockHz()) / 1000 * ms; }
  void Command(char letter, uint32_t value) {
    const uint8_t packet[] = {0x05, static_cast<uint8_t>(letter | 0x80), static_cast<uint8_t>(value),
                              static_cast<uint8_t>(value >> 8)};
    board->Receive(packet, 4);
  }
};

// Runs the chip in 10 ms slices; the rate is chip seconds per host second.
void RunChipTime(benchmark::State& state, Booted& b) {
  double chipSeconds = 0;
  uint8_t drain[4096];
  for (auto _ : state) {
    b.board->RunFor(b.Ms(10));
    while (b.board->Take(drain, sizeof drain) > 0) {
    }
    chipSeconds += 0.010;
  }
  state.counters["chip s/s"] = benchmark::Counter(chipSeconds, benchmark::Counter::kIsRate);
}

void BM_KernelWaitsForTheDebugger(benchmark::State& state) {
  Booted b(kWaitLoop);
  RunChipTime(state, b);
}
BENCHMARK(BM_KernelWaitsForTheDebugger);

void BM_KernelBesideWaitingCode(benchmark::State& state) {
  Booted b(kWaitLoop);
  b.Command('r', 12);
  RunChipTime(state, b);
}
BENCHMARK(BM_KernelBesideWaitingCode);

void BM_KernelBesideATightLoop(benchmark::State& state) {
  Booted b(kTightLoop);
  b.Command('r', 12);
  RunChipTime(state, b);
}
BENCHMARK(BM_KernelBesideATightLoop);

// One d: 2048 bytes on the line, 178 ms of the chip's time.
void BM_KernelCogDump(benchmark::State& state) {
  Booted b(kWaitLoop);
  uint8_t drain[4096];
  for (auto _ : state) {
    b.Command('d', 0);
    b.board->RunFor(b.Ms(200));
    int got = 0;
    for (int n; (n = b.board->Take(drain, sizeof drain)) > 0;) got += n;
    if (got != 2048) state.SkipWithError("the dump did not come whole");
  }
}
BENCHMARK(BM_KernelCogDump)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace owlet::sim
