/*
 * Turns upper-case assembler names into field values and packs those values into an instruction
 * long. Two constant tables hold the names, and both lookups walk them from the top and compare
 * whole strings. A caller takes an entry from FindMnemonic and a condition from FindCondition,
 * settles the effects and operands, and hands them to EncodeInstruction. Nothing here changes at
 * run time, so the lookups can come in any order.
 */
#include "p8x32a/instruction_set.h"

#include "p8x32a/instruction.h"

namespace owlet::p8x32a {
namespace {

using enum Operands;

constexpr Mnemonic kMnemonics[] = {
    {"RDBYTE", kRdbyte, 0b0010, DestSource},  {"WRBYTE", kRdbyte, 0b0000, DestSource},
    {"RDWORD", kRdword, 0b0010, DestSource},  {"WRWORD", kRdword, 0b0000, DestSource},
    {"RDLONG", kRdlong, 0b0010, DestSource},  {"WRLONG", kRdlong, 0b0000, DestSource},
    {"HUBOP", kHubop, 0b0000, DestSource},   {"CLKSET", kHubop, 0b0001, Dest, kClkset},
    {"COGID", kHubop, 0b0011, Dest, kCogid},      {"COGINIT", kHubop, 0b0001, Dest, kCoginit},
    {"COGSTOP", kHubop, 0b0001, Dest, kCogstop},    {"LOCKNEW", kHubop, 0b0011, Dest, kLocknew},
    {"LOCKRET", kHubop, 0b0001, Dest, kLockret},    {"LOCKSET", kHubop, 0b0001, Dest, kLockset},
    {"LOCKCLR", kHubop, 0b0001, Dest, kLockclr},    {"ROR", kRor, 0b0010, DestSource},
    {"ROL", kRol, 0b0010, DestSource},     {"SHR", kShr, 0b0010, DestSource},
    {"SHL", kShl, 0b0010, DestSource},     {"RCR", kRcr, 0b0010, DestSource},
    {"RCL", kRcl, 0b0010, DestSource},     {"SAR", kSar, 0b0010, DestSource},
    {"REV", kRev, 0b0010, DestSource},     {"MINS", kMins, 0b0010, DestSource},
    {"MAXS", kMaxs, 0b0010, DestSource},    {"MIN", kMin, 0b0010, DestSource},
    {"MAX", kMax, 0b0010, DestSource},     {"MOVS", kMovs, 0b0010, DestSource},
    {"MOVD", kMovd, 0b0010, DestSource},    {"MOVI", kMovi, 0b0010, DestSource},
    {"JMPRET", kJmpret, 0b0010, DestSource},  {"CALL", kJmpret, 0b0011, Call},
    {"JMP", kJmpret, 0b0000, Source},         {"RET", kJmpret, 0b0001, None},
    {"AND", kAnd, 0b0010, DestSource},     {"TEST", kAnd, 0b0000, DestSource},
    {"ANDN", kAndn, 0b0010, DestSource},    {"TESTN", kAndn, 0b0000, DestSource},
    {"OR", kOr, 0b0010, DestSource},      {"XOR", kXor, 0b0010, DestSource},
    {"MUXC", kMuxc, 0b0010, DestSource},    {"MUXNC", kMuxnc, 0b0010, DestSource},
    {"MUXZ", kMuxz, 0b0010, DestSource},    {"MUXNZ", kMuxnz, 0b0010, DestSource},
    {"ADD", kAdd, 0b0010, DestSource},     {"SUB", kSub, 0b0010, DestSource},
    {"CMP", kSub, 0b0000, DestSource},     {"ADDABS", kAddabs, 0b0010, DestSource},
    {"SUBABS", kSubabs, 0b0010, DestSource},  {"SUMC", kSumc, 0b0010, DestSource},
    {"SUMNC", kSumnc, 0b0010, DestSource},   {"SUMZ", kSumz, 0b0010, DestSource},
    {"SUMNZ", kSumnz, 0b0010, DestSource},   {"MOV", kMov, 0b0010, DestSource},
    {"NEG", kNeg, 0b0010, DestSource},     {"ABS", kAbs, 0b0010, DestSource},
    {"ABSNEG", kAbsneg, 0b0010, DestSource},  {"NEGC", kNegc, 0b0010, DestSource},
    {"NEGNC", kNegnc, 0b0010, DestSource},   {"NEGZ", kNegz, 0b0010, DestSource},
    {"NEGNZ", kNegnz, 0b0010, DestSource},   {"CMPS", kCmps, 0b0000, DestSource},
    {"CMPSX", kCmpsx, 0b0000, DestSource},   {"ADDX", kAddx, 0b0010, DestSource},
    {"SUBX", kSubx, 0b0010, DestSource},    {"CMPX", kSubx, 0b0000, DestSource},
    {"ADDS", kAdds, 0b0010, DestSource},    {"SUBS", kSubs, 0b0010, DestSource},
    {"ADDSX", kAddsx, 0b0010, DestSource},   {"SUBSX", kSubsx, 0b0010, DestSource},
    {"CMPSUB", kCmpsub, 0b0010, DestSource},  {"DJNZ", kDjnz, 0b0010, DestSource},
    {"TJNZ", kTjnz, 0b0000, DestSource},    {"TJZ", kTjz, 0b0000, DestSource},
    {"WAITPEQ", kWaitpeq, 0b0000, DestSource}, {"WAITPNE", kWaitpne, 0b0000, DestSource},
    {"WAITCNT", kWaitcnt, 0b0010, DestSource}, {"WAITVID", kWaitvid, 0b0000, DestSource},
    {"NOP", 0, 0, None},
};

struct ConditionName {
  std::string_view name;
  // The four-bit COND field, 0 to 15.
  int cond;
};

// Synonyms share a value, so a value does not lead back to a single name. The comparison names
// read the flags as an unsigned CMP leaves them, C for below and Z for equal: IF_BE is 0b1110,
// which runs with C, Z or both set.
constexpr ConditionName kConditions[] = {
    {"IF_NEVER", 0b0000},      {"IF_A", 0b0001},          {"IF_NC_AND_NZ", 0b0001},
    {"IF_NZ_AND_NC", 0b0001},  {"IF_NC_AND_Z", 0b0010},   {"IF_Z_AND_NC", 0b0010},
    {"IF_AE", 0b0011},         {"IF_NC", 0b0011},         {"IF_C_AND_NZ", 0b0100},
    {"IF_NZ_AND_C", 0b0100},   {"IF_NE", 0b0101},         {"IF_NZ", 0b0101},
    {"IF_C_NE_Z", 0b0110},     {"IF_Z_NE_C", 0b0110},     {"IF_NC_OR_NZ", 0b0111},
    {"IF_NZ_OR_NC", 0b0111},   {"IF_C_AND_Z", 0b1000},    {"IF_Z_AND_C", 0b1000},
    {"IF_C_EQ_Z", 0b1001},     {"IF_Z_EQ_C", 0b1001},     {"IF_E", 0b1010},
    {"IF_Z", 0b1010},          {"IF_NC_OR_Z", 0b1011},    {"IF_Z_OR_NC", 0b1011},
    {"IF_B", 0b1100},          {"IF_C", 0b1100},          {"IF_C_OR_NZ", 0b1101},
    {"IF_NZ_OR_C", 0b1101},    {"IF_BE", 0b1110},         {"IF_C_OR_Z", 0b1110},
    {"IF_Z_OR_C", 0b1110},     {"IF_ALWAYS", 0b1111},
};

}  // namespace

// The entry supplies only its INSTR value: its default effects and fixed source count only if the
// caller passes them as zcri and s. COGID with zcri 3, cond 15, d 5 and s 1 gives 0x0CFC0A01.
// Operands are cut to nine bits without notice.
uint32_t EncodeInstruction(const Mnemonic& m, uint32_t zcri, uint32_t cond, uint32_t d, uint32_t s) {
  // NOP is tested by name because its INSTR value 0 is also that of RDBYTE and WRBYTE; packed with
  // condition 15 it would become a WRBYTE that runs.
  return m.name == "NOP" ? 0 : InstructionLong(m.instr, zcri, cond, d, s);
}

// The pointer leads into the static table, so it stays valid and must not be freed. Lower-case
// names find nothing.
const Mnemonic* FindMnemonic(std::string_view upperName) {
  for (const Mnemonic& m : kMnemonics)
    if (m.name == upperName) return &m;
  return nullptr;
}

// IF_NEVER yields 0, so a caller must test for a negative result, not for zero.
int FindCondition(std::string_view upperName) {
  // Every name in the table has this prefix, so other words are turned away without a search.
  if (!upperName.starts_with("IF_")) return -1;
  for (const ConditionName& c : kConditions)
    if (c.name == upperName) return c.cond;
  return -1;
}

}  // namespace owlet::p8x32a
