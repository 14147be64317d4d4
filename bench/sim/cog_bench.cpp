// SPDX-License-Identifier: GPL-3.0-or-later
// How fast the chip runs unpaced: one cog in a tight loop of ALU
// instructions, the same loop with DJNZ, and all eight cogs in the ALU loop.
#include <benchmark/benchmark.h>

#include "sim/chip/chip.h"
#include "tests/support/encode.h"

namespace owlet::sim {
namespace {

using test::Encode;
using test::kImm;
using test::kWc;
using test::kWr;
using test::kWz;

std::array<uint32_t, kCogLongs> AluLoop() {
  std::array<uint32_t, kCogLongs> ram{};
  ram[12] = Encode(0x20, kWr | kImm | kWc, 20, 1);  // add   r0, #1 wc
  ram[13] = Encode(0x1B, kWr, 21, 20);              // xor   r1, r0
  ram[14] = Encode(0x09, kWr | kImm, 22, 3);        // rol   r2, #3
  ram[15] = Encode(0x32, kWr | kWz, 23, 21);        // addx  r3, r1 wz
  ram[16] = Encode(0x17, kImm, 0, 12);              // jmp   #12
  return ram;
}

// Every cog executes one instruction per 4 clocks in these loops.
void RunChip(benchmark::State& state, Chip& chip, int cogs) {
  constexpr uint64_t kBurst = 4'000'000;
  uint64_t instructions = 0;
  for (auto _ : state) {
    chip.Run(kBurst);
    instructions += kBurst / 4 * static_cast<uint64_t>(cogs);
  }
  benchmark::DoNotOptimize(chip.CogAt(0).Ram()[20]);
  state.counters["instr/s"] = benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
}

void BM_AluLoop(benchmark::State& state) {
  Chip chip;
  chip.PlaceCog(0, AluLoop(), 0, 12);
  RunChip(state, chip, 1);
}
BENCHMARK(BM_AluLoop);

void BM_DjnzLoop(benchmark::State& state) {
  Chip chip;
  std::array<uint32_t, kCogLongs> ram{};
  ram[20] = 0xFFFFFFFF;
  ram[12] = Encode(0x20, kWr, 21, 20);         // add   r1, r0
  ram[13] = Encode(0x39, kWr | kImm, 20, 12);  // djnz  r0, #12
  ram[14] = Encode(0x17, kImm, 0, 14);         // jmp   #14
  chip.PlaceCog(0, ram, 0, 12);
  RunChip(state, chip, 1);
}
BENCHMARK(BM_DjnzLoop);

void BM_WholeChipAluLoop(benchmark::State& state) {
  Chip chip;
  for (int id = 0; id < kCogCount; ++id) chip.PlaceCog(id, AluLoop(), 0, 12);
  RunChip(state, chip, kCogCount);
}
BENCHMARK(BM_WholeChipAluLoop);

}  // namespace
}  // namespace owlet::sim
