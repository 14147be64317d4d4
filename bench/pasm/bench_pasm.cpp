// Assembling a generated 10,000-line DAT section (goal: under 50 ms), and
// CON constants each defined by the next one (linear in their number).

#include <benchmark/benchmark.h>

#include <string>

#include "toolchain/pasm/pasm.h"

namespace owlet::pasm {
namespace {

constexpr int kBlocks = 400;  // 25 lines each

// Blocks of the kind real code has: an org, labels and local labels, calls,
// conditions and effects, expressions, tables, strings, a res. Small enough
// that the whole image fits hub RAM.
std::string GenerateSource() {
  std::string s = "CON\n  _clkmode = xtal1 + pll16x\n  _xinfreq = 5_000_000\n  MASK = $FF\nDAT\n";
  for (int b = 0; b < kBlocks; ++b) {
    std::string n = std::to_string(b);
    s += "' block " + n + "\n";
    s += "            org     0\n";
    s += "entry" + n + "     mov     t" + n + ", #" + std::to_string(b % 512) + "\n";
    s += "            add     t" + n + ", par wz\n";
    s += ":loop       shl     t" + n + ", #1 wc\n";
    s += "    if_c    xor     outa, mask" + n + "\n";
    s += "            call    #sub" + n + "\n";
    s += "            djnz    t" + n + ", #:loop\n";
    s += "    if_nz_and_c jmp #entry" + n + " + 1\n";
    s += "            jmp     #$\n";
    s += "\n";
    s += "sub" + n + "        and     t" + n + ", #MASK & (3 << 2) nr\n";
    s += "{ a short\n  block comment }\n";
    s += "sub" + n + "_ret    ret\n";
    s += "mask" + n + "       long    |< 16, (1 << 8) - 1\n";
    s += "table" + n + "      word    1, 2, 3\n";
    s += "text" + n + "       byte    \"abc\", 0\n";
    s += "t" + n + "          res     1\n";
    s += "            fit     496\n";
    s += "' end of block " + n + "\n";
    s += "\n";
    s += "\n";
    s += "\n";
    s += "\n";
  }
  return s;
}

void BM_Assemble10000Lines(benchmark::State& state) {
  std::string source = GenerateSource();
  Program check = Assemble(source);
  if (!check.ok()) {
    state.SkipWithError(FormatErrors(check, "generated").c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(Assemble(source));
  state.counters["lines"] = static_cast<double>(check.lines.size());
  state.counters["image_bytes"] = static_cast<double>(check.image.size());
}
BENCHMARK(BM_Assemble10000Lines)->Unit(benchmark::kMillisecond);

// c0 = c1 + 1, c1 = c2 + 1, ...: every constant waits for the one below it.
// The time per constant stays flat as their number grows.
void BM_ReversedConstants(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::string source = "CON\n";
  for (int i = 0; i < count; ++i)
    source += "  c" + std::to_string(i) + " = c" + std::to_string(i + 1) + " + 1\n";
  source += "  c" + std::to_string(count) + " = 0\nDAT\n  long c0\n";
  Program check = Assemble(source);
  if (!check.ok()) {
    state.SkipWithError(FormatErrors(check, "generated").c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(Assemble(source));
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReversedConstants)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace owlet::pasm
