#pragma once
// What holds of every program the assembler makes, whatever its source:
// errors at lines the source has, each saying something, an image that fits
// the hub, listed lines inside the source and, without errors, the first
// org inside the image and the listed cog addresses no further than the last
// org and the longs the hub holds (code and data may run past the cog's RAM).
// Plain C++, for the tests and the fuzzing harness alike.

#include <string>

#include "toolchain/pasm/pasm.h"

namespace pasm_test {

inline int LineCount(const std::string& source) {
  int lines = 1;
  for (char c : source) lines += c == '\n' || c == '\r';
  return lines;
}

// Empty when all holds; else the first rule the program breaks.
inline std::string BrokenProgramRule(const std::string& source, const owlet::pasm::Program& program) {
  const int lines = LineCount(source);
  for (const owlet::front::Diagnostic& d : program.errors) {
    if (d.line < 1 || d.line > lines) return "error at line " + std::to_string(d.line) + ": " + d.message;
    if (d.message.empty()) return "error without a message at line " + std::to_string(d.line);
  }
  if (program.image.size() > 32768) return "image of " + std::to_string(program.image.size()) + " bytes";
  // Past the hub the assembler reports an error and counts on, so the
  // places are checked only in a program without errors. An org aligns
  // to a long; when nothing follows it the image ends before.
  if (program.ok() && program.firstOrgOffset > (program.image.size() + 3) / 4 * 4) {
    return "first org at " + std::to_string(program.firstOrgOffset) + " past the image";
  }
  for (const owlet::pasm::ListedLine& l : program.lines) {
    if (l.line < 1 || l.line > lines) return "listed line " + std::to_string(l.line);
    constexpr int kHighestOrg = 496, kHubLongs = 32768 / 4;
    if (program.ok() && (l.cogAddress < -1 || l.cogAddress > kHighestOrg + kHubLongs)) {
      return "cog address " + std::to_string(l.cogAddress) + " at line " + std::to_string(l.line);
    }
  }
  return {};
}

}  // namespace pasm_test
