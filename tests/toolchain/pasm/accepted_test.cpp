// Sources of the kinds real programs have and the Propeller Tool compiles:
// comments across lines, hub addresses, labels used before their line in
// layout directives, code at the register addresses. The images are worked
// out by hand from the compiler's rules.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "toolchain/pasm/pasm.h"

namespace owlet::pasm {
namespace {

std::vector<uint8_t> Longs(std::initializer_list<uint32_t> longs) {
  std::vector<uint8_t> bytes;
  for (uint32_t v : longs)
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  return bytes;
}

struct Case {
  const char* name;
  const char* source;
  std::vector<uint8_t> image;
};

class AcceptedTest : public ::testing::TestWithParam<Case> {};

std::string NameOf(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

TEST_P(AcceptedTest, AssemblesToTheImage) {
  const Case& c = GetParam();
  Program program = Assemble(c.source);
  EXPECT_EQ(FormatErrors(program, "t"), "");
  EXPECT_EQ(program.image, c.image);
}

const Case kComments[] = {
    {"AfterAnOperand",
     "DAT\n"
     "        org 0\n"
     "        mov a, { the source\n"
     "                 comes next } b\n"
     "a       long 1\n"
     "b       long 2\n",
     Longs({0xA0BC0202, 1, 2})},
    {"AfterACondition",
     "DAT\n"
     "        org 0\n"
     " if_z   {{ only when\n"
     "           zero }} jmp #0\n",
     Longs({0x5C680000})},
    {"InAnEnumerationAfterAComma",
     "CON\n"
     "  #1, ONE, TWO, { skipped:\n"
     "  NOT_ONE } THREE\n"
     "DAT\n"
     "  long ONE, TWO, THREE\n",
     Longs({1, 2, 3})},
    {"EndingBeforeTheLineEnd",  // the line end after the comment ends the statement
     "DAT\n"
     "        long 1 { a comment\n"
     "  over two lines }\n"
     "        long 2\n",
     Longs({1, 2})},
    {"BeforeAStatement",
     "DAT\n"
     "{ a comment\n"
     "  } long 7 {\n"
     "} , 8\n",
     Longs({7, 8})},
};

INSTANTIATE_TEST_SUITE_P(Comments, AcceptedTest, ::testing::ValuesIn(kComments), NameOf);

// "@label" counts from the start of the object: a header long and a long per
// method come before the DAT (the Spin compiler's tests count the OBJ
// instances' longs).
const Case kHubAddresses[] = {
    {"OnlyTheHeaderLongWithoutMethods",
     "DAT\n"
     "        long 0\n"
     "x       long @x\n",
     Longs({0, 8})},
    {"InAnOperand",
     "PUB main\n"
     "DAT\n"
     "        org 0\n"
     "a       mov a, #@x\n"
     "x       long 0\n",
     Longs({0xA0FC000C, 0})},
};

INSTANTIATE_TEST_SUITE_P(HubAddresses, AcceptedTest, ::testing::ValuesIn(kHubAddresses), NameOf);

// A label further down may size what comes before it, once another pass over
// the DAT finds the same layout as the one before.
const Case kForwardReferences[] = {
    {"FitLimit",
     "DAT\n"
     "        org 0\n"
     "        long 1\n"
     "        fit limit\n"
     "        long 2\n"
     "limit   long 3\n",
     Longs({1, 2, 3})},
    {"ResCount",
     "DAT\n"
     "        org 0\n"
     "        mov a, tstart\n"
     "a       res tend - tstart\n"
     "tstart  long 1, 2, 3\n"
     "tend    long tend\n",
     Longs({0xA0BC0204, 1, 2, 3, 7})},
    {"DataCount",
     "DAT\n"
     "        org 0\n"
     "        long 0[tend - tstart]\n"
     "tstart  long 5, 6\n"
     "tend    long tend\n",
     Longs({0, 0, 5, 6, 4})},
    {"OrgValue",
     "DAT\n"
     "        org e - s\n"
     "        long $\n"
     "s       long 1, 2\n"
     "e       long e\n",
     Longs({2, 1, 2, 5})},
    {"ConstantsOfALaterConBlock",
     "DAT\n"
     "        org BASE\n"
     "        long $\n"
     "        res SIZE\n"
     "        long $, 0[SIZE]\n"
     "        fit LIMIT\n"
     "CON\n"
     "  BASE = 4, SIZE = 2, LIMIT = 10\n",
     Longs({4, 7, 0, 0})},
};

INSTANTIATE_TEST_SUITE_P(ForwardReferences, AcceptedTest, ::testing::ValuesIn(kForwardReferences), NameOf);

// Only fit limits the code; instructions and data may reach the register
// addresses (and beyond, as hub data), where their labels still count.
const Case kCogLimits[] = {
    {"CodeAtTheRegisterAddresses",
     "DAT\n"
     "        org $1EF\n"
     "        mov a, #1\n"
     "a       mov a, #2\n"
     "        long $\n",
     Longs({0xA0FFE001, 0xA0FFE002, 0x1F1})},
    {"HubDataPastTheCogRam",
     "DAT\n"
     "        org 0\n"
     "        jmp #0\n"
     "        fit\n"
     "        long 0[510]\n"
     "        word $, @table\n"
     "table   long $\n",
     [] {
       std::vector<uint8_t> image = Longs({0x5C7C0000});
       image.resize(4 * 511);
       std::vector<uint8_t> tail = Longs({0x080401FF, 0x200});  // words $1FF, @table; long $200
       image.insert(image.end(), tail.begin(), tail.end());
       return image;
     }()},
};

INSTANTIATE_TEST_SUITE_P(CogLimits, AcceptedTest, ::testing::ValuesIn(kCogLimits), NameOf);

}  // namespace
}  // namespace owlet::pasm
