// SPDX-License-Identifier: GPL-3.0-or-later
// How fast the Verilog model runs (clocks per second of the whole chip, all
// eight cogs' logic evaluated every clock), alone and compared clock by clock
// with the virtual chip.
#include <benchmark/benchmark.h>

#include <string>

#include "tests/system/cosim/booted_hub.h"
#include "tests/system/cosim/cosim.h"
#include "tests/system/cosim/random_program.h"
#include "tests/system/cosim/verilog_chip.h"

namespace owlet::cosim {
namespace {

// hello.binary from its boot: the Spin interpreter, the serial driver and the
// squarer at work.
void BM_VerilogModelHello(benchmark::State& state) {
  RomImage rom;
  rom.PutBooter(LaunchProgram());
  std::vector<uint8_t> hub = BootedImage(std::string(OWLET_FIXTURES) + "/boot/hello.binary").hubRam;
  const uint64_t kClocks = 1'000'000;
  for (auto _ : state) {
    VerilogChip chip(rom);
    chip.SetExternalPins(1u << 31 | 1u << 30);
    chip.PowerUp(hub);
    chip.Run(kClocks);
    benchmark::DoNotOptimize(chip.HubLong(0));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kClocks));
  state.SetLabel("clocks");
}
BENCHMARK(BM_VerilogModelHello)->Unit(benchmark::kMillisecond);

// A random program with four cogs, both chips compared at every clock.
void BM_CosimulateEveryClock(benchmark::State& state) {
  CosimProgram program = RandomProgram(7);
  for (auto _ : state) {
    CosimResult result = Cosimulate(program, Granularity::kEveryClock);
    benchmark::DoNotOptimize(result.agree);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * program.clocks));
  state.SetLabel("clocks");
}
BENCHMARK(BM_CosimulateEveryClock)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace owlet::cosim
