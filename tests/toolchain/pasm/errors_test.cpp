// What the assembler reports: every error of the file, with its line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolchain/pasm/pasm.h"

namespace owlet::pasm {
namespace {

// One diagnostic as a case expects it. Two cases match only if both the line and the whole message
// text are equal.
struct Expected {
  // Counted from 1 at the first line of the source string, so in a source that opens with "DAT\n"
  // the line after it is 2.
  int line;
  // The bare text, without the "t:3: " that FormatErrors puts before it.
  std::string message;
};

// One source and everything the assembler must report for it. accepted_test.cpp has a Case with
// other fields in the same named namespace; the unnamed namespace keeps the two apart.
struct Case {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  const char* source;
  // In the order the assembler reports them, since the test compares by position. The list cannot
  // be empty, because the test also requires that the program is not ok.
  std::vector<Expected> errors;
};

class ErrorTest : public ::testing::TestWithParam<Case> {};

TEST_P(ErrorTest, ReportsEveryErrorAtItsLine) {
  const Case& c = GetParam();
  Program program = Assemble(c.source);
  std::vector<Expected> got;
  // Reduces each diagnostic to the two fields the table states.
  for (const front::Diagnostic& d : program.errors) got.push_back({d.line, d.message});
  // An ASSERT, because the loop below indexes both lists with the same i and would run past the
  // end of the shorter one. On a mismatch the formatted errors show which one is extra or absent.
  ASSERT_EQ(got.size(), c.errors.size()) << FormatErrors(program, "t");
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].line, c.errors[i].line) << i;
    EXPECT_EQ(got[i].message, c.errors[i].message) << i;
  }
  EXPECT_FALSE(program.ok());
}

const Case kCases[] = {
    {"UndefinedAndDuplicate",
     "DAT\n"
     "        org 0\n"
     "a       mov a, nowhere\n"
     "a       long 0\n"
     "        jmp #:none\n",
     {{3, "undefined symbol 'nowhere'"}, {4, "duplicate symbol 'a'"}, {5, "undefined symbol ':none'"}}},
    {"LabelTakesAConstantsName",
     "CON\n"
     "  Size = 4\n"
     "DAT\n"
     "size    long 0\n",
     {{4, "duplicate symbol 'size'"}}},
    {"ReservedNames",  // Spin's words too, as the reference compiler refuses them in any section
     "CON\n"
     "  par = 1\n"
     "DAT\n"
     "cnt     long 0\n"
     "result  long 0\n"
     "next    long 0\n",
     {{2, "'par' is a reserved word"}, {4, "'cnt' is a reserved word"}, {5, "'result' is a reserved word"},
      {6, "'next' is a reserved word"}}},
    {"Operands",
     "DAT\n"
     "a       mov a, #512\n"
     "        mov #1, a\n"
     "        mov a\n"
     "        mov a b\n"
     "        jmp 600\n"
     "        mov a, #-1\n"
     "        call a\n",
     {{2, "literal must be 0..511, not 512"},
      {3, "the destination cannot be a literal"},
      {4, "missing operand"},
      {5, "expected ',' between the operands"},
      {6, "register address must be 0..511, not 600"},
      {7, "literal must be 0..511, not -1"},
      {8, "call needs '#label'"}}},
    {"CallWithoutReturnLabel",
     "DAT\n"
     "        call #blink\n"
     "blink   ret\n",
     {{2, "undefined symbol 'blink_ret'"}}},
    {"UnknownWords",
     "DAT\n"
     "        movv a, #1\n"
     "loop    frob a\n"
     "        mov a, #1 wq\n"
     "        if_z\n"
     "        if_c long 1\n"
     "a       long 0\n",
     {{2, "unknown instruction 'movv'"},
      {3, "unknown instruction 'frob'"},
      {4, "unknown effect 'wq'"},
      {5, "condition without an instruction"},
      {6, "a condition cannot go with 'long'"}}},
    {"MalformedExpressions",
     "CON\n"
     "  A = (1 + 2\n"
     "  B = 5 +\n"
     "  C = 1 / 0\n"
     "  D = 2 * * 3\n"
     "  E = 12ab\n"
     "  F = 1.5 + 1\n"
     "  G = $1_0000_0000\n"
     "  H = \"ab\" + 1\n"
     "  I = 1.5 << 2.0\n"
     "  J = round(3)\n",
     {{2, "missing ')'"},
      {3, "expression expected"},
      {4, "division by zero"},
      {5, "unexpected '*' in expression"},
      {6, "malformed number"},
      {7, "integer and float mixed in an expression"},
      {8, "number too large for 32 bits"},
      {9, "a string in an expression must be one character"},
      {10, "operator '<<' does not take a float"},
      {11, "round() takes a float"}}},
    {"ReferencesItCannotResolve",  // another object's constants stop only the DAT that uses them
     "CON\n"
     "  A = 10 / uart#BAUD\n"
     "  B = @x\n"
     "  C = 1\n"
     "  #uart#FIRST, D, E\n"
     "DAT\n"
     "x       long @@x\n"
     "        long @C\n"
     "        long @par\n"
     "        long @nowhere\n"
     "        long @ + 1\n"
     "        long A\n"
     "        long E\n"
     "        long uart#BAUD\n",
     {{3, "'@' is not allowed in a constant"},
      {7, "'@@' is not allowed here"},
      {8, "'@' needs a DAT label, not the constant 'C'"},
      {9, "'@' needs a DAT label, not 'par'"},
      {10, "undefined symbol 'nowhere'"},
      {11, "'@' needs a DAT label"},
      {12, "'A' needs a constant of another object (uart#BAUD), which is not supported"},
      {13, "'E' needs a constant of another object (uart#FIRST), which is not supported"},
      {14, "constants of other objects (uart#BAUD) are not supported"}}},
    {"CogLimits",
     "DAT\n"
     "        org 495\n"
     "        nop\n"
     "        nop\n"
     "        org 490\n"
     "        res 7\n"
     "        org 600\n"
     "        org 0\n"
     "        long 0[20]\n"
     "        fit 16\n",
     {{6, "res past the end of cog RAM (cog address 497)"},
      {7, "org must be 0..496, not 600"},
      {10, "fit 16 exceeded: cog address is 20"}}},
    {"LayoutThatNeverSettles",
     "DAT\n"
     "        res later\n"
     "        long 0[later]\n"
     "        long 0\n"
     "later   long 1\n",
     {{2, "'later' must be defined before it is used here"},
      {3, "'later' must be defined before it is used here"}}},
    {"OrgThatNeverSettles",  // each pass moves base by what the last pass gave it
     "DAT\n"
     "        org base\n"
     "        long $\n"
     "base    long 2\n",
     {{2, "'base' must be defined before it is used here"}}},
    {"LabelsPastTheCogRam",
     "DAT\n"
     "        org 496\n"
     "        long 0[16]\n"
     "past    jmp #past\n"
     "        mov past, #0\n",
     {{4, "literal must be 0..511, not 512"}, {5, "register address must be 0..511, not 512"}}},
    {"DataLists",
     "DAT\n"
     "        word byte 1\n"
     "        long 1,\n"
     "        byte 1 2\n"
     "        byte 0[-1]\n",
     {{2, "size override 'byte' smaller than the directive's size"},
      {3, "missing value after ','"},
      {4, "unexpected '2'"},
      {5, "count must be 0..32768, not -1"}}},
    {"LexicalErrors",
     "DAT\n"
     "        long \"abc\n"
     "        long 1 ~ 2\n"
     "        { never closed\n",
     {{2, "unterminated string"}, {3, "unexpected '~'"}, {4, "unterminated block comment"}}},
    {"HubRamFull",
     "DAT\n"
     "        byte 0[32768]\n"
     "        byte 1\n",
     {{3, "DAT image larger than the 32 KB of hub RAM"}}},
};

// Names each test after its case instead of its index, as in
// Diagnostics/ErrorTest.ReportsEveryErrorAtItsLine/CogLimits.
INSTANTIATE_TEST_SUITE_P(Diagnostics, ErrorTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Spin code is not assembled: what would be an error in DAT is fine there.
TEST(Sections, SpinMethodsVarAndObjAreSkipped) {
  // The stray '~' in VAR and uart#BAUD in PUB are both errors when they stand in DAT, as the table
  // above shows.
  Program program = Assemble(
      "OBJ\n  uart : \"serial\"\n"
      "VAR\n  long stack[20] ~ @\n"
      "PUB main | x\n  x := uart#BAUD + @stack\n  repeat\n"
      "DAT\n  long 1\n");
  EXPECT_TRUE(program.ok()) << FormatErrors(program, "t");
  // Just the one long of the DAT: neither the 20 longs of stack nor any code of main adds to the
  // image.
  EXPECT_EQ(program.image.size(), 4u);
  EXPECT_TRUE(program.hasChildObjects);
  // An OBJ section that names no object does not count as having children.
  EXPECT_FALSE(Assemble("OBJ\nPUB main\nDAT\n  long 1\n").hasChildObjects);
}

}  // namespace
}  // namespace owlet::pasm
