// The assembler on whole sources: whatever the text, it answers with an
// image that fits the hub and with errors at lines the source has, and both
// can be printed.

#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/pasm/pasm.h"
#include "tests/fuzz/fuzz_check.h"

using owlet::fuzz::Require;

namespace {

int LineCount(const std::string& source) {
  int lines = 1;
  for (char c : source) lines += c == '\n' || c == '\r';
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  const pasm::Program program = pasm::Assemble(source);
  const int lines = LineCount(source);
  for (const pasm::Diagnostic& d : program.errors) {
    Require(d.line >= 1 && d.line <= lines, "an error names a line of the source");
    Require(!d.message.empty(), "an error says what is wrong");
  }
  Require(program.image.size() <= 32768, "the image fits the hub");
  Require(program.firstOrgOffset <= program.image.size(), "the first org lies in the image");
  for (const pasm::ListedLine& l : program.lines) {
    Require(l.line >= 1 && l.line <= lines, "a listed line is a line of the source");
    Require(l.cogAddress >= -1 && l.cogAddress < 512, "a listed cog address lies in the cog");
  }
  pasm::FormatErrors(program, "fuzz.spin");
  pasm::FormatListing(program);
  return 0;
}
