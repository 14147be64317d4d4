// The scanner on a large generated source, file read included: the goal is
// at least 2 million lines a second.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "listing/scanner.h"
#include "tests/support/test_program.h"

namespace {

constexpr int kLines = 20000;

// kLines lines in all, three of them before the org line. A source of the usual mix: labels, instructions, comments, data, a block
// comment and a CON section, ending with its reserved longs.
std::string GeneratedSource(bool utf16) {
  const char* const body[] = {
      "loop{}     mov     t, #5           ' count",
      "           add     t, #1",
      "           djnz    t, #loop{}",
      "' a comment line that explains the next instruction",
      "table{}    long    1, 2, 3, 4",
      "msg{}      byte    \"Hello\", 13, 10, 0",
      "           word    $10, $20",
      "{ a short block comment",
      "  that ends here }",
      "CON",
      "  LIMIT = 10",
      "DAT",
      "",
      "           jmp     #0-0            ' <BP>",
  };
  std::string text = "CON\r\n  _clkmode = xtal1 + pll16x\r\nDAT\r\n        org 0\r\n";
  int lines = 4;
  for (int i = 0; lines < kLines - 2; ++i, ++lines) {
    std::string line = body[i % std::size(body)];
    const size_t at = line.find("{}");
    if (at != std::string::npos) line.replace(at, 2, std::to_string(i));
    text += line + "\r\n";
  }
  text += "t          res     1\r\nbuf        res     16\r\n";
  if (!utf16) return text;
  std::string wide = "\xFF\xFE";
  for (char c : text) {
    wide += c;
    wide += '\0';
  }
  return wide;
}

void BM_ScanSource(benchmark::State& state) {
  const bool utf16 = state.range(0) != 0;
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     (utf16 ? "owlet-bench-utf16.spin" : "owlet-bench.spin");
  std::ofstream(path, std::ios::binary) << GeneratedSource(utf16);
  owlet::testing::TestProgram p;
  owlet::Listing listing;
  for (auto _ : state) {
    owlet::ScanSource(p.cx, listing, path.string());
    benchmark::DoNotOptimize(listing.Rows.data());
  }
  if (listing.Rows.size() != kLines - 3 || p.st().AddrCount == 0) state.SkipWithError("unexpected scan");
  state.SetItemsProcessed(state.iterations() * kLines);
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(kLines), benchmark::Counter::kIsIterationInvariantRate);
  std::filesystem::remove(path);
}
BENCHMARK(BM_ScanSource)->Arg(0)->Arg(1)->ArgNames({"utf16"})->Unit(benchmark::kMillisecond);

}  // namespace
