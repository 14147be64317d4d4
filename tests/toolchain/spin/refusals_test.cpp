// What the compiler does not compile it refuses, as "file:line: message",
// and makes no image: mistakes of the program and what lies outside the
// language it knows.

#include <gtest/gtest.h>

#include "tests/toolchain/spin/spin_files.h"

namespace owlet::spin::test {
namespace {

// One program to be refused. The text in says is looked for anywhere in the formatted diagnostics,
// so an entry may give the whole "file:line: message" or just the part that matters.
struct Refusal {
  const char* top;
  const char* says;
  // Null means that the case has no second file.
  const char* child = nullptr;  // child.spin, when the program names it
};

// Each source holds one mistake, and a case passes only if the compile fails, the image is empty
// and the expected words are told. The clock and stack cases leave out the place and check the
// message alone. In the stack case _stack counts longs, so 9000 of them are 36,000 bytes, more
// than the 32,768 of hub RAM.
TEST(SpinRefusals, SayWhereAndWhy) {
  const Refusal refusals[] = {
      {"PUB main\n  x := 1\n", "top.spin:2: undefined symbol 'x'"},
      {"PUB main | x\n  x + 1\n", "top.spin:2: this expression's value would be lost"},
      {"PUB main | x\n  x := (1 + 2\n", "top.spin:2: expected ')'"},
      {"PUB main\n  quit\n", "top.spin:2: 'quit' outside a repeat"},
      {"PUB main | x\n  elseif x\n", "top.spin:2: 'elseif' without 'if'"},
      {"PUB main | x\n  two(1)\nPRI two(a, b)\n", "top.spin:2: 'two' takes 2 arguments, not 1"},
      {"OBJ\n  k : \"missing\"\nPUB main\n", "top.spin:2: no object \"missing\""},
      {"PUB main | x\n  x := waitcnt(1)\n", "top.spin:2: 'waitcnt' gives no value"},
      {"PUB main\n  cogid := 1\n", "top.spin:2: this name cannot be written"},
      {"PUB main | x, x\n", "top.spin:1: 'x' is already a local name of this method"},
      {"PUB main | repeat\n", "top.spin:1: 'repeat' is a reserved word"},
      {"OBJ\n  me : \"top\"\nPUB main\n", "top.spin:2: object \"top\" includes itself"},
      {"DAT\n  long 0\n", "top.spin: the top object has no PUB method"},
      {"CON\n  _xinfreq = 5_000_000\nPUB main\n", "_xinfreq or _clkfreq needs _clkmode"},
      {"CON\n  _clkmode = xtal1 + pll16x\nPUB main\n", "needs _xinfreq or _clkfreq"},
      {"CON\n  _clkmode = xtal1 + xtal2\n  _xinfreq = 5_000_000\nPUB main\n", "names no clock of the chip"},
      {"CON\n  _stack = 9000\nPUB main\n", "do not fit in 32 KB"},
      {"PUB main\nPUB main\n", "top.spin:2: 'main' is already defined"},
      {"PUB main | x\n  x := constant(1 / 0)\n", "top.spin:2: division by zero"},
      {"PUB main\nDAT\n  frobnicate 1\n", "top.spin:3: unknown instruction 'frobnicate'"},
      {"PUB main | x\n  x := string(0)\n", "top.spin:2: a character of string() must be 1..255"},
      {"PUB main\n  byte := 1\n", "top.spin:2: 'byte' needs [address]"},
      {"PUB main | x\n  x := @cnt\n", "top.spin:2: '@' needs a variable in memory"},
      {"PUB main | x\n  repeat x from 1\n", "top.spin:2: expected 'to'"},
      {"PUB main | x\n  x := 1 +\n", "top.spin:2: expected an expression"},
      {"PUB main | x\n  x := constant(1.0 + 1)\n", "top.spin:2: integer and float mixed"},
      {"PUB main\n  outa[1..2..3] := 0\n", "top.spin:2: expected ']'"},
      {"OBJ\n  c : \"child\"\nPUB main\n  c.nope\n", "top.spin:4: object 'c' has no PUB method 'nope'", "PUB f\n"},
      {"OBJ\n  c : \"child\"\nPUB main\n", "child.spin:2: undefined symbol 'y'", "PUB f\n  y := 1\n"},
      {"OBJ\n  c : \"child\"\nPUB main | x\n  x := c#Q\n", "top.spin:4: object 'c' has no constant 'Q'", "PUB f\n"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.top);
    // The top source is in the map as well, so an OBJ line can find it by name; that is how the
    // object "top" comes to include itself.
    Files files = {{"top.spin", r.top}};
    // The test for null must come first, since a std::string cannot be made from a null pointer.
    // Without the entry, an OBJ line that names "child" would fail as a missing object and hide
    // the mistake meant here.
    if (r.child) files["child.spin"] = r.child;
    const Compiled compiled = CompileFiles(files, "top.spin");
    EXPECT_FALSE(compiled.ok());
    // A refused program must not leave a partly built image behind.
    EXPECT_TRUE(compiled.binary.empty());
    const std::string text = front::FormatDiagnostics(compiled.errors);
    // A search rather than a comparison, so further diagnostics after the same mistake do not fail
    // the case. On failure the whole text is printed.
    EXPECT_NE(text.find(r.says), std::string::npos) << text;
  }
}

// Nesting deeper than any real program is refused, not followed until the
// compiler's stack runs out.
TEST(SpinRefusals, NestingTooDeep) {
  // Seventy ifs, each inside the one before: the indents run from 2 to 140 columns in steps of 2,
  // and indentation alone makes the nesting in Spin.
  std::string blocks = "PUB main | x\n";
  for (int depth = 0; depth < 70; ++depth) blocks += std::string(2 + 2 * depth, ' ') + "if x\n";
  const std::pair<std::string, const char*> sources[] = {
      {"PUB main | x\n  x := " + std::string(600, '(') + "1" + std::string(600, ')') + "\n",
       "top.spin:2: expression nested too deeply"},
      {"PUB main | x\n  x := " + [] {
         // The space after each minus keeps the signs apart; two together would be read as the
         // decrement operator "--", not as two nested negations.
         std::string minus;
         for (int i = 0; i < 1000; ++i) minus += "- ";
         return minus;
       }() + "1\n", "top.spin:2: expression nested too deeply"},
      {"PUB main | x\n  x := " + std::string(2000, '@') + "x\n", "top.spin:2: "},
      {blocks, "blocks nested too deeply"},
  };
  for (const auto& [source, says] : sources) {
    const Compiled compiled = CompileFiles({{"top.spin", source}}, "top.spin");
    EXPECT_FALSE(compiled.ok());
    EXPECT_NE(front::FormatDiagnostics(compiled.errors).find(says), std::string::npos) << front::FormatDiagnostics(compiled.errors);
  }
}

// Every mistake is told, not only the first.
TEST(SpinRefusals, EachBadLineIsReported) {
  const Compiled compiled = CompileFiles({{"top.spin", "PUB main | x\n  x := a\n  x := 1\n  x := b\n"}}, "top.spin");
  EXPECT_EQ(front::FormatDiagnostics(compiled.errors),
            "top.spin:2: undefined symbol 'a'\ntop.spin:4: undefined symbol 'b'\n");
}

}  // namespace
}  // namespace owlet::spin::test
