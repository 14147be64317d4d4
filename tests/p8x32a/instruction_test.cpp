// The chip's facts as the chip, the assembler and the debugger read them:
// each named condition holds for exactly the flags its name says, and a
// long's fields come apart as they were put together.
#include <gtest/gtest.h>

#include <string>

#include "p8x32a/instruction.h"
#include "p8x32a/instruction_set.h"
#include "p8x32a/kernel_protocol.h"

namespace owlet::p8x32a {
namespace {

struct NamedCondition {
  const char* name;
  // Whether it holds for C,Z = 00, 01, 10, 11.
  bool holds[4];
};

// The position in holds is 2 * C + Z: IF_C_AND_NZ, with C = 1 and Z = 0, is true at index 2 only.
TEST(Conditions, EachNameHoldsForTheFlagsItSays) {
  const NamedCondition cases[] = {
      {"IF_NEVER", {false, false, false, false}},  {"IF_ALWAYS", {true, true, true, true}},
      {"IF_NC_AND_NZ", {true, false, false, false}}, {"IF_NC_AND_Z", {false, true, false, false}},
      {"IF_C_AND_NZ", {false, false, true, false}},  {"IF_C_AND_Z", {false, false, false, true}},
      {"IF_NC", {true, true, false, false}},         {"IF_C", {false, false, true, true}},
      {"IF_NZ", {true, false, true, false}},         {"IF_Z", {false, true, false, true}},
      {"IF_C_NE_Z", {false, true, true, false}},     {"IF_C_EQ_Z", {true, false, false, true}},
      {"IF_NC_OR_NZ", {true, true, true, false}},    {"IF_C_OR_Z", {false, true, true, true}},
      {"IF_NZ_OR_C", {true, false, true, true}},     {"IF_Z_OR_NC", {true, true, false, true}},
  };
  for (const NamedCondition& c : cases) {
    const int cond = FindCondition(c.name);
    // An unknown name gives -1, which the cast below would turn into a huge condition number, so
    // the test stops here.
    ASSERT_GE(cond, 0) << c.name;
    for (int flags = 0; flags < 4; ++flags) {
      EXPECT_EQ(ConditionHolds(static_cast<uint32_t>(cond), (flags & 2) != 0, (flags & 1) != 0), c.holds[flags])
          << c.name << " with C,Z = " << (flags >> 1) << (flags & 1);
    }
  }
  // Unknown names are refused, and so is a known condition without its IF_ prefix.
  EXPECT_EQ(FindCondition("IF_MAYBE"), -1);
  EXPECT_EQ(FindCondition("NZ"), -1);
}

TEST(InstructionLong, FieldsComeApartAsTheyWentIn) {
  // The two addresses differ and both fit in nine bits, so swapped or overlapping fields would
  // show. C and the immediate flag are left out so that their tests can be seen to fail.
  const uint32_t instr = InstructionLong(kDjnz, kEffectR | kEffectZ, 0xA, 0x1F3, 0x12C);
  EXPECT_EQ(OpcodeOf(instr), kDjnz);
  EXPECT_EQ(EffectsOf(instr), uint32_t{kEffectR | kEffectZ});
  EXPECT_EQ(ConditionOf(instr), 0xAu);
  EXPECT_EQ(DestOf(instr), 0x1F3u);
  EXPECT_EQ(SourceOf(instr), 0x12Cu);
  EXPECT_TRUE(WritesResult(instr) && WritesZ(instr));
  EXPECT_FALSE(WritesC(instr) || HasImmediate(instr));
  EXPECT_TRUE(IsCountAndJump(instr));
  // 0x1FF sets all nine source bits; the lines after it check that a new destination leaves the
  // source alone.
  EXPECT_EQ(SourceOf(WithSource(instr, 0x1FF)), 0x1FFu);
  EXPECT_EQ(DestOf(WithDest(instr, 7)), 7u);
  EXPECT_EQ(SourceOf(WithDest(instr, 7)), 0x12Cu);
}

TEST(InstructionLong, TheBreakpointIsAJmpretThatStoresInRegisterNine) {
  // Taken apart, 0x5CFC1200 is opcode 0x17, effects 0011 (result and immediate), condition 1111,
  // destination 9 and source 0.
  EXPECT_EQ(kernel::kBreakInstruction, 0x5CFC1200u);
  EXPECT_TRUE(IsJumpGroup(kernel::kBreakInstruction));
  EXPECT_TRUE(WritesResult(kernel::kBreakInstruction) && HasImmediate(kernel::kBreakInstruction));
  EXPECT_EQ(DestOf(kernel::kBreakInstruction), kernel::kReturnRegister);
  EXPECT_EQ(SourceOf(kernel::kBreakInstruction), kernel::kEntry);
  // JMPRET by name, with its operands, gives the same long.
  const Mnemonic* jmpret = FindMnemonic("JMPRET");
  ASSERT_NE(jmpret, nullptr);
  // The immediate source is an effect bit of its own, so it is or-ed to the bits the mnemonic
  // brings.
  EXPECT_EQ(EncodeInstruction(*jmpret, jmpret->zcri | kEffectI, kIfAlways, 9, 0), kernel::kBreakInstruction);
}

}  // namespace
}  // namespace owlet::p8x32a
