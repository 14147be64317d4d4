// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/toolchain/random_spin/spin_operators.h"

#include <cctype>

namespace owlet::random_spin {
namespace {

// N follows the table's length, so adding an entry to a table changes what existing seeds pick.
template <size_t N>
std::string Pick(Random& r, const char* const (&table)[N]) {
  return table[r.Below(N)];
}

const char* const kUnary[] = {"-", "!", "NOT", "||", "|<", ">|", "^^"};
const char* const kBinary[] = {"+",  "-",  "*",  "**", "/",  "//", "#>", "<#", "~>", "<<", ">>", "<-", "->",
                               "><", "&",  "|",  "^",  "AND", "OR", "==", "<>", "<",  ">",  "=<", "=>"};
const char* const kAssignment[] = {":=", "+=", "-=", "*=", "**=", "/=", "//=", "#>=", "<#=", "~>=", "<<=",
                                   ">>=", "<-=", "->=", "><=", "&=", "|=", "^=", "AND=", "OR=", "===", "<>=",
                                   "<=", ">=", "=<=", "=>="};
// The "@" marks the variable's place: "@++" becomes x++ and "~~@" becomes ~~x.
const char* const kOnVariable[] = {"++@", "--@", "@++", "@--", "~@", "~~@", "@~", "@~~", "?@", "@?"};
const char* const kInPlace[] = {"-@", "!@", "||@", "|<@", ">|@", "^^@"};

// Words come in the case people write them in.
std::string AnyCase(Random& r, std::string op) {
  // Only a word such as "AND=" reaches the draw; a symbol returns before it and uses none.
  if (!std::isalpha(static_cast<unsigned char>(op[0])) || r.Chance(50)) return op;
  for (char& c : op) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return op;
}

}  // namespace

std::string ConstUnaryOperator(Random& r) {
  const std::string op = Pick(r, kUnary);
  return AnyCase(r, op);
}

std::string ConstBinaryOperator(Random& r) {
  const std::string op = Pick(r, kBinary);
  return AnyCase(r, op);
}

std::string AssignmentOperator(Random& r) {
  // The table holds ":=" too, so plain assignment comes up slightly more often than 40 times in
  // 100.
  const std::string op = r.Chance(40) ? std::string(":=") : Pick(r, kAssignment);
  return AnyCase(r, op);
}

std::string VariableOperator(Random& r, bool statement) {
  // The statement test stands before the draw, so a variable operator inside an expression does
  // not use one up.
  if (statement && r.Below(200) == 0) return r.Chance(50) ? "NOT @" : "not @";
  const std::string op = statement && r.Chance(30) ? Pick(r, kInPlace) : Pick(r, kOnVariable);
  return op;
}

// Returns the operand alone, with a space in front where one is needed; the caller puts op before
// it. For "-" and "-x" the result is " -x", for "-" and "x" it is "x".
std::string Spaced(const std::string& op, const std::string& operand) {
  if (op.empty() || operand.empty()) return operand;
  // The last character decides, so "NOT" counts as a word and always gets its space.
  const bool word = std::isalpha(static_cast<unsigned char>(op.back()));
  const char first = operand[0];
  const bool glues = !word && !std::isalnum(static_cast<unsigned char>(first)) && first != '(' && first != '_' &&
                     first != '$' && first != '%' && first != '"';
  return word || glues ? " " + operand : operand;
}

}  // namespace owlet::random_spin
