// How fast the cog interpreter runs unpaced: a tight loop of ALU
// instructions, and the same loop with a hub access.
#include <benchmark/benchmark.h>

#include "sim/chip/cog.h"
#include "tests/sim/encode.h"

namespace owlet::sim {
namespace {

using test::Encode;
using test::kImm;
using test::kWc;
using test::kWr;
using test::kWz;

void RunLoop(benchmark::State& state, Cog& cog) {
  constexpr uint64_t kBurst = 4'000'000;
  uint64_t instructions = 0;
  for (auto _ : state) {
    uint64_t before = cog.Cycles();
    cog.Run(before + kBurst);
    instructions += (cog.Cycles() - before) / 4;
  }
  benchmark::DoNotOptimize(cog.Ram()[20]);
  state.counters["instr/s"] = benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
}

void BM_AluLoop(benchmark::State& state) {
  Hub hub;
  Cog cog(hub);
  auto& ram = cog.Ram();
  ram[12] = Encode(0x20, kWr | kImm | kWc, 20, 1);  // add   r0, #1 wc
  ram[13] = Encode(0x1B, kWr, 21, 20);              // xor   r1, r0
  ram[14] = Encode(0x09, kWr | kImm, 22, 3);        // rol   r2, #3
  ram[15] = Encode(0x32, kWr | kWz, 23, 21);        // addx  r3, r1 wz
  ram[16] = Encode(0x17, kImm, 0, 12);              // jmp   #12
  cog.SetPc(12);
  RunLoop(state, cog);
}
BENCHMARK(BM_AluLoop);

void BM_DjnzLoop(benchmark::State& state) {
  Hub hub;
  Cog cog(hub);
  auto& ram = cog.Ram();
  ram[20] = 0xFFFFFFFF;
  ram[12] = Encode(0x20, kWr, 21, 20);              // add   r1, r0
  ram[13] = Encode(0x39, kWr | kImm, 20, 12);       // djnz  r0, #12
  ram[14] = Encode(0x17, kImm, 0, 14);              // jmp   #14
  cog.SetPc(12);
  RunLoop(state, cog);
}
BENCHMARK(BM_DjnzLoop);

}  // namespace
}  // namespace owlet::sim
