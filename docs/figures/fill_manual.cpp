// fill_manual: writes the manual's Markdown with the figures the build
// measures in place of their marks, so that no number the program can
// measure is typed into the manual by hand. A mark it does not know stops
// it with a message.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "docs/figures/kernel_figures.h"
#include "toolchain/kernel_image/debug_image.h"

namespace {

constexpr const char* kUsage = "usage: fill_manual MANUAL.md OUTPUT.md";
// The rate table's steps and how far out it looks.
constexpr double kRateStepPercent = 0.5;
constexpr double kRateLimitPercent = 10;

// 2260 as "2,260", as the manual writes its numbers.
std::string Grouped(uint32_t n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
  return digits;
}

std::string Percent(double p) {
  char text[16];
  std::snprintf(text, sizeof text, "%+.1f %%", p);
  std::string s = text;
  if (s[0] == '-') s.replace(0, 1, "\u2212");
  return s;
}

std::string RateTable() {
  std::string table =
      "| System clock | PC slower by up to | PC faster by up to |\n"
      "|---|---|---|\n";
  for (const owlet::figures::RateRange& r : owlet::figures::MeasureRateRanges(kRateStepPercent, kRateLimitPercent)) {
    table += "| " + std::to_string(r.clockHz / 1'000'000) + " MHz | " + Percent(r.slowestPercent) + " | " +
             Percent(r.fastestPercent) + " |\n";
  }
  return table;
}

// Each mark and how its text is made, measured only when the manual has it.
const std::map<std::string, std::function<std::string()>>& Figures() {
  static const std::map<std::string, std::function<std::string()>> figures = {
      {"kernel-dat-bytes", [] { return Grouped(owlet::figures::MeasureKernelCost().datBytes); }},
      {"kernel-image-bytes", [] { return Grouped(owlet::figures::MeasureKernelCost().imageBytes); }},
      {"kernel-slowest-mhz", [] { return std::to_string(owlet::image::KernelSlowestClockHz() / 1'000'000); }},
      {"kernel-rate-table", RateTable},
  };
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf("%s\nWrites MANUAL.md to OUTPUT.md with each {{mark}} replaced by the figure the build measures.\n",
                kUsage);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("fill_manual %s\n", OWLET_VERSION);
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fill_manual: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string out;
  std::map<std::string, std::string> measured;
  for (size_t at = 0;;) {
    const size_t open = text.find("{{", at);
    if (open == std::string::npos) {
      out.append(text, at, std::string::npos);
      break;
    }
    const size_t close = text.find("}}", open);
    const std::string mark = text.substr(open + 2, close == std::string::npos ? 0 : close - open - 2);
    const auto figure = Figures().find(mark);
    if (close == std::string::npos || figure == Figures().end()) {
      const long line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(open), '\n');
      std::fprintf(stderr, "fill_manual: %s:%ld: no figure is measured for {{%s}}\n", argv[1], line, mark.c_str());
      return 1;
    }
    if (!measured.count(mark)) measured[mark] = figure->second();
    out.append(text, at, open - at);
    out += measured[mark];
    at = close + 2;
  }
  std::ofstream file(argv[2], std::ios::binary);
  file << out;
  if (!file) {
    std::fprintf(stderr, "fill_manual: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
