// Whatever the input, the assembler answers with an image or with errors at
// real lines: random bytes, soups of Spin tokens, cut-off fixtures and
// absurd nesting.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "toolchain/pasm/pasm.h"
#include "tests/toolchain/pasm/fixture.h"
#include "tests/support/program_rules.h"

namespace owlet::pasm {
namespace {

// A failed ASSERT leaves only this helper, so the caller's loop goes on to its next input. The
// formatted texts are dropped: the formatters just have to cope with whatever Program came out.
void ExpectSane(const std::string& source) {
  Program program = Assemble(source);
  ASSERT_EQ(pasm_test::BrokenProgramRule(source, program), "");
  FormatErrors(program, "fuzz");
  FormatListing(program);
}

TEST(Fuzz, RandomBytes) {
  // A fixed seed repeats the same inputs on each run with the same library, so a failure can be
  // reproduced.
  std::mt19937 random(1);
  std::uniform_int_distribution<int> byte(0, 255), length(0, 400);
  for (int round = 0; round < 300; ++round) {
    // Alternating headers send the noise through both the constant and the data parsing.
    std::string source = round % 2 ? "DAT\n" : "CON\n";
    for (int n = length(random); n > 0; --n) source += static_cast<char>(byte(random));
    ExpectSane(source);
  }
}

TEST(Fuzz, TokenSoup) {
  const char* words[] = {
      "DAT\n", "CON\n", "PUB x\n", "\n", "\r\n", "org", "res", "fit", "long", "word", "byte",
      "mov", "call", "ret", "jmp", "djnz", "nop", "if_z", "if_nc_or_z", "wz", "wc", "wr", "nr",
      "#", ",", "(", ")", "[", "]", "$", "-", "+", "*", "**", "/", "//", "<<", "~>", "><", "|<",
      ">|", "^^", "||", "#>", "<#", "==", "=", "AND", "NOT", "@", "obj#X", "float(", "round(",
      "0", "1", "511", "512", "$FFFF_FFFF", "99999999999", "%%3", "1.5e38", "1e39", "\"", "\"ab\"",
      "\"x\"", "{", "}", "{{", "}}", "'", "a", "b", "a_ret", ":l", "#0", "x[2]", "NEGX", "par"};
  std::mt19937 random(2);
  // The bounds are inclusive, hence the - 1.
  std::uniform_int_distribution<size_t> pick(0, std::size(words) - 1);
  std::uniform_int_distribution<int> length(0, 60);
  for (int round = 0; round < 1000; ++round) {
    std::string source = "DAT\n";
    for (int n = length(random); n > 0; --n) {
      source += words[pick(random)];
      // The space keeps neighbours apart, so "1" and "511" stay two numbers instead of becoming
      // 1511.
      source += ' ';
    }
    ExpectSane(source);
  }
}

TEST(Fuzz, TruncatedFixtures) {
  for (const char* name : {"conditions", "data", "expressions", "instructions", "labels",
                           "serial_tx", "spi", "pwm", "logger_utf16"}) {
    std::string source = pasm_test::ReadFixture(std::string(name) + ".spin");
    // The step of 7 is odd, so every other cut in the UTF-16 fixture falls in the middle of a
    // two-byte unit.
    for (size_t cut = 0; cut < source.size(); cut += 7) ExpectSane(source.substr(0, cut));
  }
}

TEST(Fuzz, DeepNestingAndHugeCounts) {
  // With one stack frame per parenthesis or sign, input this deep could exhaust the stack.
  ExpectSane("CON\n A = " + std::string(100000, '(') + "1");
  ExpectSane("CON\n A = " + std::string(100000, '-') + "1");
  ExpectSane("DAT\n long " + std::string(50000, '{') + "\n");
  ExpectSane("DAT\n long 1" + std::string(50000, ',') + "\n");
  // The bytes alone come to 65536, and the longs to 4 * $7FFF_FFFF = $1_FFFF_FFFC bytes, which no
  // longer fits in 32 bits.
  ExpectSane("DAT\n byte 0[32768], 0[32768]\n long 0[$7FFF_FFFF]\n res $FFFF_FFFF\n");
  std::string chain = "CON\n";
  // The last link, C299, waits for C300, which is never defined, so no constant of the chain can
  // get a value.
  for (int i = 0; i < 300; ++i) chain += " C" + std::to_string(i) + " = C" + std::to_string(i + 1) + " + 1\n";
  ExpectSane(chain);
}

}  // namespace
}  // namespace owlet::pasm
