// SPDX-License-Identifier: GPL-3.0-or-later
// How fast the chip runs while a counter works on a pin and its cog sleeps
// in WAITCNT: a counter that drives a pin (NCO, DUTY, PLL) or reads one
// (LOGIC, POSEDGE) costs nothing while its pin stands still, and one clock's
// work for each edge when it moves.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "sim/chip/chip.h"
#include "toolchain/pasm/pasm.h"

namespace owlet::sim {
namespace {

// The counter's mode on P0 (and P1 as its B pin), its FRQ and the pins in
// DIRA; then the cog sleeps in WAITCNT, waking once a millisecond at 80 MHz.
std::array<uint32_t, kCogLongs> SleepingCog(uint32_t ctr, uint32_t frq, uint32_t dira) {
  const std::string source = "DAT           org       0\n"
                             "              mov       dira, pins\n"
                             "              mov       frqa, frq\n"
                             "              mov       ctra, ctr\n"
                             "              mov       t, cnt\n"
                             "              add       t, period\n"
                             ":sleep        waitcnt   t, period\n"
                             "              jmp       #:sleep\n"
                             "ctr           long      " + std::to_string(ctr) + "\n"
                             "frq           long      " + std::to_string(frq) + "\n"
                             "pins          long      " + std::to_string(dira) + "\n"
                             "period        long      80_000\n"
                             "t             res       1\n";
  pasm::Program program = pasm::Assemble(source);
  if (!program.ok()) throw std::runtime_error(pasm::FormatErrors(program, "counter_bench"));
  std::array<uint32_t, kCogLongs> ram{};
  for (size_t k = 0; k < program.image.size(); ++k)
    ram[k / 4] |= static_cast<uint32_t>(program.image[k]) << (8 * (k % 4));
  return ram;
}

constexpr uint32_t Mode(uint32_t mode) { return mode << 26 | 1u << 9; }  // APIN P0, BPIN P1

void RunClocks(benchmark::State& state, uint32_t ctr, uint32_t frq, uint32_t dira, uint32_t external = 0) {
  Chip chip;
  chip.SetExternal(~0u, external);
  chip.PlaceCog(0, SleepingCog(ctr, frq, dira), 0, 0);
  constexpr uint64_t kBurst = 80'000'000;  // a second at 80 MHz
  uint64_t clocks = 0;
  for (auto _ : state) {
    chip.Run(kBurst);
    clocks += kBurst;
  }
  benchmark::DoNotOptimize(chip.CogAt(0).CounterA().Phs());
  state.counters["clocks/s"] = benchmark::Counter(static_cast<double>(clocks), benchmark::Counter::kIsRate);
}

// Nothing changes: the pin holds its level.
void BM_NcoOnAPinStandingStill(benchmark::State& state) { RunClocks(state, Mode(0b00100), 0, 1); }
BENCHMARK(BM_NcoOnAPinStandingStill)->Unit(benchmark::kMillisecond);

void BM_DutyOnAPinStandingStill(benchmark::State& state) { RunClocks(state, Mode(0b00110), 0, 1); }
BENCHMARK(BM_DutyOnAPinStandingStill)->Unit(benchmark::kMillisecond);

void BM_LogicOnAPinStandingStill(benchmark::State& state) { RunClocks(state, Mode(0b10101), 1, 0, 1); }
BENCHMARK(BM_LogicOnAPinStandingStill)->Unit(benchmark::kMillisecond);

void BM_PosedgeOnAPinStandingStill(benchmark::State& state) { RunClocks(state, Mode(0b01010), 1, 0, 1); }
BENCHMARK(BM_PosedgeOnAPinStandingStill)->Unit(benchmark::kMillisecond);

// The pin moves: a 10 kHz square wave (NCO, differential on P0 and P1), a
// duty cycle of 1/4096, the PLL at 80 MHz divided by 128 on P0 (625 kHz).
void BM_NcoSquareWave10kHz(benchmark::State& state) { RunClocks(state, Mode(0b00101), 536'871, 3); }
BENCHMARK(BM_NcoSquareWave10kHz)->Unit(benchmark::kMillisecond);

void BM_DutyOneIn4096(benchmark::State& state) { RunClocks(state, Mode(0b00110), 1u << 20, 1); }
BENCHMARK(BM_DutyOneIn4096)->Unit(benchmark::kMillisecond);

void BM_Pll625kHz(benchmark::State& state) { RunClocks(state, Mode(0b00010), 1u << 28, 1); }
BENCHMARK(BM_Pll625kHz)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace owlet::sim
