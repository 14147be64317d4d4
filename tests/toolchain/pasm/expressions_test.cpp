// Values of constant expressions and symbols, each read back from a
// "long" of a small DAT block.

#include <gtest/gtest.h>

#include <string>

#include "toolchain/pasm/pasm.h"
#include "tests/toolchain/pasm/fixture.h"

namespace owlet::pasm {
namespace {

struct Case {
  const char* con;   // CON block lines
  const char* expr;  // the value of "long expr"
  uint32_t value;
};

class ExpressionTest : public ::testing::TestWithParam<Case> {};

TEST_P(ExpressionTest, Value) {
  const Case& c = GetParam();
  std::string source = std::string("CON\n") + c.con + "\nDAT\n  org 0\n  long " + c.expr + "\n";
  Program program = Assemble(source);
  ASSERT_EQ(FormatErrors(program, "t"), "") << c.expr;
  ASSERT_EQ(program.image.size(), 4u);
  EXPECT_EQ(pasm_test::LongAt(program.image, 0), c.value) << c.expr;
}

INSTANTIATE_TEST_SUITE_P(
    Constants, ExpressionTest,
    ::testing::Values(
        Case{"A = B + 1\nB = C * 2\nC = 3", "A", 7},  // used before defined
        Case{"#5, P, Q[3]\nR, S", "S", 10},           // enumeration goes on across lines
        Case{"#FIRST, P, Q[STRIDE], R\nFIRST = 10\nSTRIDE = 3", "R", 14},  // waits for what it needs
        Case{"A = Q + 1\n#START, P, Q\nSTART = 7", "A", 9},
        Case{"#0, P\n#20, Q", "Q + P", 20},
        Case{"MixedCase = 9", "MIXEDCASE + mixedcase", 18},
        Case{"A = 1, B = 2", "A + B", 3},             // several on one line
        Case{"", "NEGX / -1", 0x80000000},            // no trap, wraps
        Case{"", "NEGX // -1", 0},
        Case{"", "-7 / 2", 0xFFFFFFFD},
        Case{"", "-7 // 2", 0xFFFFFFFF},
        Case{"", "1 << 33", 2},                       // shift counts use 5 bits
        Case{"", ">| 0", 0},
        Case{"", "^^ $FFFF_FFFF", 0},                 // the root of a negative value is 0
        Case{"", "|| NEGX", 0x80000000},
        Case{"", "NOT 1 == 2", 0xFFFFFFFF},           // NOT takes the whole comparison
        Case{"", "1 + 2 * 3 - 4", 3},
        Case{"", "%%1_0", 4},
        Case{"", "\"a\" + 1", 0x62},
        Case{"", "round(-2.5)", 0xFFFFFFFE},         // + 0.5, then the floor
        Case{"", "trunc(-2.5)", 0xFFFFFFFE},
        Case{"", "1.0 < 2.0", 0x3F800000},          // true among floats is 1.0
        Case{"", "-1.0 * 2.0", 0xC0000000},
        Case{"", "1e3", 0x447A0000},
        Case{"", "1_000.0", 0x447A0000},
        Case{"", "float(-1)", 0xBF800000},
        Case{"", "((((((((((1))))))))))", 1},
        Case{"", "$ + 1", 1},
        Case{"", "$FFFF_FFFF", 0xFFFFFFFF},
        Case{"", "4_294_967_295", 0xFFFFFFFF},
        Case{"", "cnt + vscl", 0x1F1 + 0x1FF},
        Case{"_clkmode = rcfast", "_CLKMODE", 1}));

// Labels, local labels, $ and several DAT blocks, checked long by long.
TEST(Labels, LocalScopesCallsAndBlocks) {
  Program program = Assemble(
      "DAT\n"
      "        org 0\n"
      "first   jmp #:here\n"        // 0: the :here of first
      ":here   jmp #second_ret\n"   // 1: a label used before it is defined
      "second  jmp #:here\n"        // 2: the :here of second
      ":here   call #second\n"      // 3
      "second_ret ret\n"            // 4
      "DAT\n"
      "table   long $, $, second\n"  // 5, 6, 7: a new block goes on where the last ended
      "        byte 1\n"
      "after   long after\n");      // 9 after the padding
  ASSERT_EQ(FormatErrors(program, "t"), "");
  std::vector<uint32_t> expected = {0x5C7C0001, 0x5C7C0004, 0x5C7C0003, 0x5CFC0802, 0x5C7C0000,
                                    5,          6,          2,          1,          9};
  ASSERT_EQ(program.image.size(), 4 * expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(pasm_test::LongAt(program.image, 4 * i), expected[i]) << "long " << i;
}

// A label alone on its line names the place where it stands, after bytes
// too, as the reference compiler places it: its hub address is off a long
// (@buffer is 4 + 1 in a DAT-only object), and it has no cog address.
TEST(Labels, AloneOnALineNamesWhereItStands) {
  Program program = Assemble(
      "DAT\n"
      "        byte 1\n"
      "buffer\n"
      "' a comment between\n"
      "        long @buffer, last\n"
      "last\n");
  ASSERT_EQ(FormatErrors(program, "t"), "");
  std::vector<uint8_t> expected = {1, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0};
  EXPECT_EQ(program.image, expected);
  EXPECT_EQ(program.names.at("BUFFER").size, 1) << "it names bytes, as the data before it";
  Program refused = Assemble("DAT\n        byte 1\nbuffer\n        long buffer\n");
  EXPECT_EQ(FormatErrors(refused, "t"),
            "t:4: the cog address of 'buffer' is not long-aligned (it follows bytes or words)\n");
}

// Each constant waits for the one below it: the chain resolves from its end.
TEST(Constants, LongChainInReverseOrder) {
  constexpr int kCount = 4000;
  std::string source = "CON\n";
  for (int i = 0; i < kCount; ++i)
    source += "  c" + std::to_string(i) + " = c" + std::to_string(i + 1) + " + 1\n";
  source += "  c" + std::to_string(kCount) + " = 0\nDAT\n  long c0, c3999\n";
  Program program = Assemble(source);
  ASSERT_EQ(FormatErrors(program, "t"), "");
  EXPECT_EQ(pasm_test::LongAt(program.image, 0), uint32_t{kCount});
  EXPECT_EQ(pasm_test::LongAt(program.image, 4), 1u);
}

// Names that are never defined, or only through each other, are reported
// at every line that waits for one.
TEST(Constants, UndefinedAndCircularNames) {
  Program program = Assemble("CON\n  A = B + 1\n  B = A + 1\n  #Z, E\n  F = E\n  G = 1\n");
  EXPECT_EQ(FormatErrors(program, "t"),
            "t:2: undefined symbol 'B'\n"
            "t:3: undefined symbol 'A'\n"
            "t:4: undefined symbol 'Z'\n"
            "t:5: undefined symbol 'E'\n");
}

TEST(Names, AnyLetterCase) {
  const char* lower = "dat\n org 0\nstart mov reg, #1 wz\n if_z jmp #start\nreg long true\n";
  const char* mixed = "Dat\n ORG 0\nStart MOV Reg, #1 WZ\n IF_Z Jmp #START\nREG Long TRUE\n";
  Program a = Assemble(lower), b = Assemble(mixed);
  ASSERT_TRUE(a.ok() && b.ok()) << FormatErrors(b, "t");
  EXPECT_EQ(a.image.size(), 12u);
  EXPECT_EQ(a.image, b.image);
}

// Size overrides: the override stays in force for the rest of the list, as
// the reference compiler does it ("word long 1, 2" makes two longs).
TEST(Data, OverridesStringsAndRepeats) {
  Program program = Assemble(
      "DAT\n"
      "  byte \"ab\", \"c\"[2], word $1234, 5\n"
      "  word 7[0]\n"
      "  long\n");
  ASSERT_EQ(FormatErrors(program, "t"), "");
  std::vector<uint8_t> expected = {'a', 'b', 'c', 'c', 0x34, 0x12, 5, 0};
  EXPECT_EQ(program.image, expected);
}

// Block comments nest, doc comments do not, and neither ends at a line end.
TEST(Comments, BlockAndDocComments) {
  Program program = Assemble(
      "DAT { one { two } still one\n"
      "  long 1 } long 2 {{ doc { \n"
      "  long 3 }}\n"
      "  long 4 ' long 5\n"
      "  long \"'\" '' the quote is a character\n");
  ASSERT_EQ(FormatErrors(program, "t"), "");
  std::vector<uint8_t> expected = {2, 0, 0, 0, 4, 0, 0, 0, '\'', 0, 0, 0};
  EXPECT_EQ(program.image, expected);
}

}  // namespace
}  // namespace owlet::pasm
