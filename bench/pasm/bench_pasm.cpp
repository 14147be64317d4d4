// Assembling a generated 10,000-line DAT section (goal: under 50 ms).

#include <benchmark/benchmark.h>

#include <string>

#include "sim/pasm/pasm.h"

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

}  // namespace
}  // namespace owlet::pasm
