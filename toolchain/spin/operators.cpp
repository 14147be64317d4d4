/*
 * Maps operator texts to the interpreter's codes and back through one table, and folds constants
 * by handing the operator's text to the assembler's arithmetic. Lookups by text search the table,
 * while lookups by code index it directly.
 */
#include "toolchain/spin/operators.h"

#include "toolchain/pasm/operators.h"

namespace owlet::spin {
namespace {

// An entry's position in kOperators must equal its code, because OperatorOf and IsUnaryCode use
// the code as the index. The text alone is no key: "-" is 0x06 as a unary operator and 0x0D as a
// binary one.
struct Operator {
  std::string_view text;
  uint8_t code;
  bool unary;
};

// The interpreter's math operations, by their code.
constexpr Operator kOperators[] = {
    {"->", 0x00, false}, {"<-", 0x01, false}, {">>", 0x02, false}, {"<<", 0x03, false},
    {"#>", 0x04, false}, {"<#", 0x05, false}, {"-", 0x06, true},   {"!", 0x07, true},
    {"&", 0x08, false},  {"||", 0x09, true},  {"|", 0x0A, false},  {"^", 0x0B, false},
    {"+", 0x0C, false},  {"-", 0x0D, false},  {"~>", 0x0E, false}, {"><", 0x0F, false},
    {"AND", 0x10, false}, {">|", 0x11, true}, {"OR", 0x12, false}, {"|<", 0x13, true},
    {"*", 0x14, false},  {"**", 0x15, false}, {"/", 0x16, false},  {"//", 0x17, false},
    {"^^", 0x18, true},  {"<", 0x19, false},  {">", 0x1A, false},  {"<>", 0x1B, false},
    {"==", 0x1C, false}, {"=<", 0x1D, false}, {"=>", 0x1E, false}, {"NOT", 0x1F, true},
};

// The assignment forms whose text is not the operator's with "=" after it:
// the comparisons, whose own texts "=<" and "=>" leave "<=" and ">=" free.
struct Renamed {
  std::string_view assignment;
  std::string_view op;
};
constexpr Renamed kRenamed[] = {{"<=", "<"}, {">=", ">"}, {"<>=", "<>"}, {"===", "=="}, {"=<=", "=<"}, {"=>=", "=>"}};

std::optional<uint8_t> Find(std::string_view op, bool unary) {
  for (const Operator& o : kOperators)
    if (o.text == op && o.unary == unary) return o.code;
  return std::nullopt;
}

}  // namespace

std::optional<uint8_t> BinaryCode(std::string_view op) { return Find(op, false); }
std::optional<uint8_t> UnaryCode(std::string_view op) { return Find(op, true); }

std::optional<uint8_t> AssignmentCode(std::string_view op) {
  for (const Renamed& r : kRenamed)
    if (r.assignment == op) return BinaryCode(r.op);
  // The length test comes first because back() needs a non-empty text. What passes loses its "="
  // and must be a binary operator: "+=" gives "+" and 0x0C, while "||=" gives nothing, as "||" is
  // unary.
  if (op.size() < 2 || op.back() != '=' || op == "==" || op == ":=") return std::nullopt;
  return BinaryCode(op.substr(0, op.size() - 1));
}

// The mask keeps the index within the table's 32 entries.
std::string_view OperatorOf(uint8_t code) { return kOperators[code & 0x1F].text; }
bool IsUnaryCode(uint8_t code) { return kOperators[code & 0x1F].unary; }

bool Fold(uint8_t code, pasm::Value a, pasm::Value b, pasm::Value& out, std::string& error) {
  // A unary code ignores b.
  if (IsUnaryCode(code)) return pasm::ApplyUnary(OperatorOf(code), a, out, error);
  return pasm::ApplyBinary(OperatorOf(code), a, b, out, error);
}

}  // namespace owlet::spin
