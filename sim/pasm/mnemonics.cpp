/*
 * Holds the instruction and condition encodings as constant tables and finds a row by exact name.
 * Both lookups scan from the top and expect the name already in upper case. A mnemonic row
 * supplies the opcode, the default flag bits and the operand form that instruction.cpp then
 * completes; a condition row supplies just the four-bit COND value.
 */
#include "sim/pasm/mnemonics.h"

namespace owlet::pasm {
namespace {

using enum Operands;

constexpr Mnemonic kMnemonics[] = {
    {"RDBYTE", 0b000000, 0b0010, DestSource},  {"WRBYTE", 0b000000, 0b0000, DestSource},
    {"RDWORD", 0b000001, 0b0010, DestSource},  {"WRWORD", 0b000001, 0b0000, DestSource},
    {"RDLONG", 0b000010, 0b0010, DestSource},  {"WRLONG", 0b000010, 0b0000, DestSource},
    {"HUBOP", 0b000011, 0b0000, DestSource},   {"CLKSET", 0b000011, 0b0001, Dest, 0},
    {"COGID", 0b000011, 0b0011, Dest, 1},      {"COGINIT", 0b000011, 0b0001, Dest, 2},
    {"COGSTOP", 0b000011, 0b0001, Dest, 3},    {"LOCKNEW", 0b000011, 0b0011, Dest, 4},
    {"LOCKRET", 0b000011, 0b0001, Dest, 5},    {"LOCKSET", 0b000011, 0b0001, Dest, 6},
    {"LOCKCLR", 0b000011, 0b0001, Dest, 7},    {"ROR", 0b001000, 0b0010, DestSource},
    {"ROL", 0b001001, 0b0010, DestSource},     {"SHR", 0b001010, 0b0010, DestSource},
    {"SHL", 0b001011, 0b0010, DestSource},     {"RCR", 0b001100, 0b0010, DestSource},
    {"RCL", 0b001101, 0b0010, DestSource},     {"SAR", 0b001110, 0b0010, DestSource},
    {"REV", 0b001111, 0b0010, DestSource},     {"MINS", 0b010000, 0b0010, DestSource},
    {"MAXS", 0b010001, 0b0010, DestSource},    {"MIN", 0b010010, 0b0010, DestSource},
    {"MAX", 0b010011, 0b0010, DestSource},     {"MOVS", 0b010100, 0b0010, DestSource},
    {"MOVD", 0b010101, 0b0010, DestSource},    {"MOVI", 0b010110, 0b0010, DestSource},
    {"JMPRET", 0b010111, 0b0010, DestSource},  {"CALL", 0b010111, 0b0011, Call},
    {"JMP", 0b010111, 0b0000, Source},         {"RET", 0b010111, 0b0001, None},
    {"AND", 0b011000, 0b0010, DestSource},     {"TEST", 0b011000, 0b0000, DestSource},
    {"ANDN", 0b011001, 0b0010, DestSource},    {"TESTN", 0b011001, 0b0000, DestSource},
    {"OR", 0b011010, 0b0010, DestSource},      {"XOR", 0b011011, 0b0010, DestSource},
    {"MUXC", 0b011100, 0b0010, DestSource},    {"MUXNC", 0b011101, 0b0010, DestSource},
    {"MUXZ", 0b011110, 0b0010, DestSource},    {"MUXNZ", 0b011111, 0b0010, DestSource},
    {"ADD", 0b100000, 0b0010, DestSource},     {"SUB", 0b100001, 0b0010, DestSource},
    {"CMP", 0b100001, 0b0000, DestSource},     {"ADDABS", 0b100010, 0b0010, DestSource},
    {"SUBABS", 0b100011, 0b0010, DestSource},  {"SUMC", 0b100100, 0b0010, DestSource},
    {"SUMNC", 0b100101, 0b0010, DestSource},   {"SUMZ", 0b100110, 0b0010, DestSource},
    {"SUMNZ", 0b100111, 0b0010, DestSource},   {"MOV", 0b101000, 0b0010, DestSource},
    {"NEG", 0b101001, 0b0010, DestSource},     {"ABS", 0b101010, 0b0010, DestSource},
    {"ABSNEG", 0b101011, 0b0010, DestSource},  {"NEGC", 0b101100, 0b0010, DestSource},
    {"NEGNC", 0b101101, 0b0010, DestSource},   {"NEGZ", 0b101110, 0b0010, DestSource},
    {"NEGNZ", 0b101111, 0b0010, DestSource},   {"CMPS", 0b110000, 0b0000, DestSource},
    {"CMPSX", 0b110001, 0b0000, DestSource},   {"ADDX", 0b110010, 0b0010, DestSource},
    {"SUBX", 0b110011, 0b0010, DestSource},    {"CMPX", 0b110011, 0b0000, DestSource},
    {"ADDS", 0b110100, 0b0010, DestSource},    {"SUBS", 0b110101, 0b0010, DestSource},
    {"ADDSX", 0b110110, 0b0010, DestSource},   {"SUBSX", 0b110111, 0b0010, DestSource},
    {"CMPSUB", 0b111000, 0b0010, DestSource},  {"DJNZ", 0b111001, 0b0010, DestSource},
    {"TJNZ", 0b111010, 0b0000, DestSource},    {"TJZ", 0b111011, 0b0000, DestSource},
    {"WAITPEQ", 0b111100, 0b0000, DestSource}, {"WAITPNE", 0b111101, 0b0000, DestSource},
    {"WAITCNT", 0b111110, 0b0010, DestSource}, {"WAITVID", 0b111111, 0b0000, DestSource},
    {"NOP", 0, 0, None},
};

struct Condition {
  std::string_view name;
  // 0 to 15; signed so that FindCondition can return it beside -1.
  int cond;
};

// Bit number 2*C + Z of the value says whether the instruction runs with those flags. IF_C_OR_Z
// runs for C=0 Z=1, C=1 Z=0 and C=1 Z=1, which are bits 1, 2 and 3, hence 1110. Names with the
// same meaning repeat the value: IF_B and IF_C are both 1100. A new alias must follow the same bit
// rule.
constexpr Condition kConditions[] = {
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

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// freed.
const Mnemonic* FindMnemonic(std::string_view upperName) {
  for (const Mnemonic& m : kMnemonics)
    if (m.name == upperName) return &m;
  return nullptr;
}

int FindCondition(std::string_view upperName) {
  // A quick way out for ordinary names; the table's names all start with this prefix, so no match
  // is lost.
  if (!upperName.starts_with("IF_")) return -1;
  for (const Condition& c : kConditions)
    if (c.name == upperName) return c.cond;
  // Failure cannot be 0, because that is the value of IF_NEVER.
  return -1;
}

}  // namespace owlet::pasm
