// The assembler on whole sources: whatever the text, the program it makes
// keeps the rules of tests/support/program_rules.h and can be printed.

#include <cstddef>
#include <cstdint>
#include <string>

#include "toolchain/pasm/pasm.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/program_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  const owlet::pasm::Program program = owlet::pasm::Assemble(source);
  owlet::fuzz::RequireNothingBroken(pasm_test::BrokenProgramRule(source, program));
  owlet::pasm::FormatErrors(program, "fuzz.spin");
  owlet::pasm::FormatListing(program);
  return 0;
}
