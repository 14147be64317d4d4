/*
 * The arithmetic behind constant expressions, on 32-bit values marked as integer or float.
 * BinaryPrecedence and IsUnaryOperator tell the parser what it may read, and the Apply functions
 * compute, choosing integer or float rules by the operands. On failure they set error and leave
 * out untouched, which lets the parser pass the same variable as operand and result.
 */
#include "toolchain/pasm/operators.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace owlet::pasm {
namespace {

struct Level {
  std::string_view op;
  int precedence;
};

// A higher number binds tighter. BinaryPrecedence adds one to these, so OR comes out as 1.
constexpr Level kBinary[] = {
    {"->", 9}, {"<-", 9}, {">>", 9}, {"<<", 9}, {"~>", 9}, {"><", 9}, {"&", 8},
    {"|", 7},  {"^", 7},  {"*", 6},  {"**", 6}, {"/", 6},  {"//", 6}, {"+", 5},
    {"-", 5},  {"#>", 4}, {"<#", 4}, {"<", 3},  {">", 3},  {"<>", 3}, {"==", 3},
    {"=<", 3}, {"=>", 3}, {"AND", 1}, {"OR", 0},
};
// NOT (a prefix word) sits at 2, between the comparisons and AND.

float AsFloat(uint32_t bits) { return std::bit_cast<float>(bits); }
Value FromFloat(float f) { return {std::bit_cast<uint32_t>(f), true}; }
// Keeps the low 32 bits, so results wrap: $7FFFFFFF + 1 gives $80000000.
Value FromInt(int64_t v) { return {static_cast<uint32_t>(v), false}; }
// True is all ones, the same value as the constant TRUE.
Value FromBool(bool b) { return {b ? 0xFFFFFFFFu : 0u, false}; }

// Mirrors the lowest count bits and drops the rest: %110 with count 3 gives %011. Count 0 gives 0,
// and more than 32 counts as 32.
uint32_t Reverse(uint32_t a, uint32_t count) {
  uint32_t n = count > 32 ? 32 : count;
  uint32_t r = 0;
  for (uint32_t i = 0; i < n; ++i) {
    r = (r << 1) | (a & 1);
    a >>= 1;
  }
  return r;
}

uint32_t SquareRoot(uint32_t a) {
  // The floating-point root is just an estimate; the loops settle it to the largest r with r * r
  // <= a, so 99 gives 9. In 64 bits the square of 65536 cannot overflow.
  uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(a)));
  while (r * r > a) --r;
  while ((r + 1) * (r + 1) <= a) ++r;
  return static_cast<uint32_t>(r);
}

// c is below, at or above zero as the left side is less, equal or greater.
bool Compare(std::string_view op, int c) {
  if (op == "<") return c < 0;
  if (op == ">") return c > 0;
  if (op == "<>") return c != 0;
  if (op == "==") return c == 0;
  if (op == "=<") return c <= 0;
  return c >= 0;  // "=>"
}

// Expects an operator from kBinary, because whatever matches no branch falls through to the
// comparisons. Sums, products, limits and comparisons are signed; >> fills with zeros while ~>
// keeps the sign, so -8 >> 1 is $7FFFFFFC and -8 ~> 1 is -4.
bool IntegerBinary(std::string_view op, uint32_t ua, uint32_t ub, Value& out, std::string& error) {
  int64_t a = Signed(ua), b = Signed(ub);
  // Shifts and rotations use the low five bits of the count: 1 << 33 is 2. The operator >< takes
  // the full count instead, so that 32 works.
  uint32_t shift = ub & 31;
  if (op == "+") out = FromInt(a + b);
  else if (op == "-") out = FromInt(a - b);
  else if (op == "*") out = FromInt(a * b);
  else if (op == "**") out = FromInt((a * b) >> 32);
  else if (op == "/" || op == "//") {
    if (b == 0) {
      error = "division by zero";
      return false;
    }
    // Rounds toward zero, and the remainder takes the sign of the left side: -7 / 2 is -3 and -7
    // // 2 is -1.
    out = FromInt(op == "/" ? a / b : a % b);  // 64-bit, so NEGX / -1 cannot trap
  } else if (op == "&") out = FromInt(ua & ub);
  else if (op == "|") out = FromInt(ua | ub);
  else if (op == "^") out = FromInt(ua ^ ub);
  else if (op == "->") out = FromInt(std::rotr(ua, static_cast<int>(shift)));
  else if (op == "<-") out = FromInt(std::rotl(ua, static_cast<int>(shift)));
  else if (op == ">>") out = FromInt(ua >> shift);
  else if (op == "<<") out = FromInt(ua << shift);
  else if (op == "~>") out = FromInt(Signed(ua) >> shift);
  else if (op == "><") out = FromInt(Reverse(ua, ub));
  else if (op == "#>") out = FromInt(a > b ? a : b);
  else if (op == "<#") out = FromInt(a < b ? a : b);
  else if (op == "AND") out = FromBool(ua != 0 && ub != 0);
  else if (op == "OR") out = FromBool(ua != 0 || ub != 0);
  else out = FromBool(Compare(op, a < b ? -1 : (a > b ? 1 : 0)));
  return true;
}

// Comparisons give an integer truth value, not a float, so their result cannot be mixed with
// floats afterwards.
bool FloatBinary(std::string_view op, float a, float b, Value& out, std::string& error) {
  if (op == "+") out = FromFloat(a + b);
  else if (op == "-") out = FromFloat(a - b);
  else if (op == "*") out = FromFloat(a * b);
  else if (op == "/") {
    if (b == 0) {
      error = "division by zero";
      return false;
    }
    out = FromFloat(a / b);
  } else if (op == "#>") out = FromFloat(a > b ? a : b);
  else if (op == "<#") out = FromFloat(a < b ? a : b);
  else if (op == "<" || op == ">" || op == "<>" || op == "==" || op == "=<" || op == "=>")
    out = FromBool(Compare(op, a < b ? -1 : (a > b ? 1 : 0)));
  else {
    error = "operator '" + std::string(op) + "' does not take a float";
    return false;
  }
  return true;
}

}  // namespace

// 0 means that op is no binary operator, which is why the table's numbers are raised by one.
int BinaryPrecedence(std::string_view op) {
  for (const Level& l : kBinary)
    if (l.op == op) return l.precedence + 1;
  return 0;
}

// NOT is missing here because the parser reads it at a looser level, though ApplyUnary computes
// it.
bool IsUnaryOperator(std::string_view op) {
  return op == "-" || op == "!" || op == "^^" || op == "||" || op == "|<" || op == ">|";
}

bool ApplyBinary(std::string_view op, Value a, Value b, Value& out, std::string& error) {
  // Nothing is converted silently: 1.0 + 2 fails and needs float(2).
  if (a.isFloat != b.isFloat) {
    error = "integer and float mixed in an expression";
    return false;
  }
  if (a.isFloat) return FloatBinary(op, AsFloat(a.bits), AsFloat(b.bits), out, error);
  return IntegerBinary(op, a.bits, b.bits, out, error);
}

bool ApplyUnary(std::string_view op, Value a, Value& out, std::string& error) {
  if (a.isFloat) {
    float f = AsFloat(a.bits);
    if (op == "-") out = FromFloat(-f);
    else if (op == "||") out = FromFloat(std::fabs(f));
    else if (op == "^^" && f >= 0) out = FromFloat(std::sqrt(f));
    else {
      error = op == "^^" ? "square root of a negative float"
                         : "operator '" + std::string(op) + "' does not take a float";
      return false;
    }
    return true;
  }
  // Widened to 64 bits so that negating NEGX is defined; cut back to 32 bits it is NEGX again. For
  // integers >| gives the position of the top set bit counted from 1: 8 gives 4 and 0 gives 0.
  int64_t v = Signed(a.bits);
  if (op == "-") out = FromInt(-v);
  else if (op == "!") out = FromInt(~a.bits);
  else if (op == "||") out = FromInt(v < 0 ? -v : v);
  else if (op == "^^") out = FromInt(SquareRoot(a.bits));
  else if (op == "|<") out = FromInt(int64_t{1} << (a.bits & 31));
  else if (op == ">|") out = FromInt(32 - std::countl_zero(a.bits));
  else out = FromBool(a.bits == 0);  // NOT
  return true;
}

bool ApplyConversion(std::string_view name, Value a, Value& out, std::string& error) {
  if (name == "FLOAT") {
    if (a.isFloat) {
      error = "float() takes an integer";
      return false;
    }
    // A float holds 24 significant bits, so larger integers may be rounded: 16777217 becomes
    // 16777216.
    out = FromFloat(static_cast<float>(Signed(a.bits)));
    return true;
  }
  if (!a.isFloat) {
    error = name == "ROUND" ? "round() takes a float" : "trunc() takes a float";
    return false;
  }
  float f = AsFloat(a.bits);
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. Computed as double, which holds
  // both limits below exactly.
  double r = name == "ROUND" ? std::round(static_cast<double>(f)) : std::trunc(static_cast<double>(f));
  // Written as a negated range test so that NaN, which fails both comparisons, is refused as well.
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
    error = "float too large for an integer";
    return false;
  }
  out = FromInt(static_cast<int64_t>(r));
  return true;
}

}  // namespace owlet::pasm
