#include "toolchain/front/operators.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "toolchain/front/words.h"

namespace owlet::front {
namespace {

// Binding strength, higher tighter: OR 1, AND 2, NOT 3 (a prefix), the
// comparisons 4, the limits 5, + and - 6, * and / 7, | and ^ 8, & 9, the
// shifts and rotations 10; the other prefixes above them all.
constexpr Operator kOperators[] = {
    {"->", Form::Binary, 10, MathOp::RotateRight},     {"<-", Form::Binary, 10, MathOp::RotateLeft},
    {">>", Form::Binary, 10, MathOp::ShiftRight},      {"<<", Form::Binary, 10, MathOp::ShiftLeft},
    {"~>", Form::Binary, 10, MathOp::ShiftArithmetic}, {"><", Form::Binary, 10, MathOp::Reverse},
    {"&", Form::Binary, 9, MathOp::BitAnd},            {"|", Form::Binary, 8, MathOp::BitOr},
    {"^", Form::Binary, 8, MathOp::BitXor},            {"*", Form::Binary, 7, MathOp::Multiply},
    {"**", Form::Binary, 7, MathOp::MultiplyHigh},     {"/", Form::Binary, 7, MathOp::Divide},
    {"//", Form::Binary, 7, MathOp::Modulo},           {"+", Form::Binary, 6, MathOp::Add},
    {"-", Form::Binary, 6, MathOp::Subtract},          {"#>", Form::Binary, 5, MathOp::LimitMinimum},
    {"<#", Form::Binary, 5, MathOp::LimitMaximum},     {"<", Form::Binary, 4, MathOp::Less},
    {">", Form::Binary, 4, MathOp::Greater},           {"<>", Form::Binary, 4, MathOp::NotEqual},
    {"==", Form::Binary, 4, MathOp::Equal},            {"=<", Form::Binary, 4, MathOp::LessOrEqual},
    {"=>", Form::Binary, 4, MathOp::GreaterOrEqual},   {"AND", Form::Binary, 2, MathOp::LogicAnd},
    {"OR", Form::Binary, 1, MathOp::LogicOr},
    {"-", Form::Unary, kPrefixPrecedence, MathOp::Negate},    {"!", Form::Unary, kPrefixPrecedence, MathOp::BitNot},
    {"^^", Form::Unary, kPrefixPrecedence, MathOp::SquareRoot}, {"||", Form::Unary, kPrefixPrecedence, MathOp::Absolute},
    {"|<", Form::Unary, kPrefixPrecedence, MathOp::Decode},   {">|", Form::Unary, kPrefixPrecedence, MathOp::Encode},
    {"+", Form::Unary, kPrefixPrecedence, MathOp::Identity},  {"NOT", Form::Unary, kNotPrecedence, MathOp::LogicNot},
};

// The operator of a token in a form: an Op token by its text, a name by
// its upper-case word (AND, OR, NOT).
const Operator* Find(const Token& t, Form form) {
  if (t.kind != Tok::Op && t.kind != Tok::Name) return nullptr;
  if (t.kind == Tok::Name && (t.text.size() < 2 || t.text.size() > 3)) return nullptr;
  for (const Operator& op : kOperators) {
    if (op.form != form || op.text.size() != t.text.size()) continue;
    if (t.kind == Tok::Op ? op.text == t.text : Upper(t.text) == op.text) return &op;
  }
  return nullptr;
}

float AsFloat(uint32_t bits) { return std::bit_cast<float>(bits); }
Value FromFloat(float f) { return {std::bit_cast<uint32_t>(f), true}; }
Value FromInt(int64_t v) { return {static_cast<uint32_t>(v), false}; }
Value FromBool(bool b) { return {b ? 0xFFFFFFFFu : 0u, false}; }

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
  uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(a)));
  while (r * r > a) --r;
  while ((r + 1) * (r + 1) <= a) ++r;
  return static_cast<uint32_t>(r);
}

// A comparison's result from the order of its operands (-1, 0, 1); false
// when op is no comparison.
bool Compare(MathOp op, int c, bool& result) {
  switch (op) {
    case MathOp::Less: result = c < 0; return true;
    case MathOp::Greater: result = c > 0; return true;
    case MathOp::NotEqual: result = c != 0; return true;
    case MathOp::Equal: result = c == 0; return true;
    case MathOp::LessOrEqual: result = c <= 0; return true;
    case MathOp::GreaterOrEqual: result = c >= 0; return true;
    default: return false;
  }
}

template <class T>
int Order(T a, T b) { return a < b ? -1 : (a > b ? 1 : 0); }

bool IntegerBinary(MathOp op, uint32_t ua, uint32_t ub, Value& out, std::string& error) {
  const int64_t a = Signed(ua), b = Signed(ub);
  const int shift = static_cast<int>(ub & 31);
  bool compared = false;
  switch (op) {
    case MathOp::Add: out = FromInt(a + b); return true;
    case MathOp::Subtract: out = FromInt(a - b); return true;
    case MathOp::Multiply: out = FromInt(a * b); return true;
    case MathOp::MultiplyHigh: out = FromInt((a * b) >> 32); return true;
    case MathOp::Divide:
    case MathOp::Modulo:
      if (b == 0) {
        error = "division by zero";
        return false;
      }
      out = FromInt(op == MathOp::Divide ? a / b : a % b);  // 64-bit, so NEGX / -1 cannot trap
      return true;
    case MathOp::BitAnd: out = FromInt(ua & ub); return true;
    case MathOp::BitOr: out = FromInt(ua | ub); return true;
    case MathOp::BitXor: out = FromInt(ua ^ ub); return true;
    case MathOp::RotateRight: out = FromInt(std::rotr(ua, shift)); return true;
    case MathOp::RotateLeft: out = FromInt(std::rotl(ua, shift)); return true;
    case MathOp::ShiftRight: out = FromInt(ua >> shift); return true;
    case MathOp::ShiftLeft: out = FromInt(ua << shift); return true;
    case MathOp::ShiftArithmetic: out = FromInt(Signed(ua) >> shift); return true;
    case MathOp::Reverse: out = FromInt(Reverse(ua, ub)); return true;
    case MathOp::LimitMinimum: out = FromInt(a > b ? a : b); return true;
    case MathOp::LimitMaximum: out = FromInt(a < b ? a : b); return true;
    case MathOp::LogicAnd: out = FromBool(ua != 0 && ub != 0); return true;
    case MathOp::LogicOr: out = FromBool(ua != 0 || ub != 0); return true;
    default:
      if (!Compare(op, Order(a, b), compared)) return false;
      out = FromBool(compared);
      return true;
  }
}

bool FloatBinary(const Operator& op, float a, float b, Value& out, std::string& error) {
  bool compared = false;
  switch (op.math) {
    case MathOp::Add: out = FromFloat(a + b); return true;
    case MathOp::Subtract: out = FromFloat(a - b); return true;
    case MathOp::Multiply: out = FromFloat(a * b); return true;
    case MathOp::Divide:
      if (b == 0) {
        error = "division by zero";
        return false;
      }
      out = FromFloat(a / b);
      return true;
    case MathOp::LimitMinimum: out = FromFloat(a > b ? a : b); return true;
    case MathOp::LimitMaximum: out = FromFloat(a < b ? a : b); return true;
    default:
      if (Compare(op.math, Order(a, b), compared)) {
        out = FromBool(compared);
        return true;
      }
      error = "operator '" + std::string(op.text) + "' does not take a float";
      return false;
  }
}

bool FloatUnary(const Operator& op, float f, Value& out, std::string& error) {
  switch (op.math) {
    case MathOp::Identity: out = FromFloat(f); return true;
    case MathOp::Negate: out = FromFloat(-f); return true;
    case MathOp::Absolute: out = FromFloat(std::fabs(f)); return true;
    case MathOp::SquareRoot:
      if (f >= 0) {
        out = FromFloat(std::sqrt(f));
        return true;
      }
      error = "square root of a negative float";
      return false;
    default:
      error = "operator '" + std::string(op.text) + "' does not take a float";
      return false;
  }
}

Value IntegerUnary(MathOp op, uint32_t a) {
  const int64_t v = Signed(a);
  switch (op) {
    case MathOp::Negate: return FromInt(-v);
    case MathOp::BitNot: return FromInt(~a);
    case MathOp::Absolute: return FromInt(v < 0 ? -v : v);
    case MathOp::SquareRoot: return FromInt(SquareRoot(a));
    case MathOp::Decode: return FromInt(int64_t{1} << (a & 31));
    case MathOp::Encode: return FromInt(32 - std::countl_zero(a));
    case MathOp::LogicNot: return FromBool(a == 0);
    default: return FromInt(v);  // Identity
  }
}

}  // namespace

bool IsOperatorSpelling(std::string_view text) {
  for (const Operator& op : kOperators)
    if (op.text == text) return true;
  return false;
}

const Operator* BinaryOperator(const Token& t) { return Find(t, Form::Binary); }
const Operator* UnaryOperator(const Token& t) { return Find(t, Form::Unary); }

bool Apply(const Operator& op, Value a, Value b, Value& out, std::string& error) {
  if (op.form == Form::Unary) {
    if (a.isFloat) return FloatUnary(op, AsFloat(a.bits), out, error);
    out = IntegerUnary(op.math, a.bits);
    return true;
  }
  if (a.isFloat != b.isFloat) {
    error = "integer and float mixed in an expression";
    return false;
  }
  if (a.isFloat) return FloatBinary(op, AsFloat(a.bits), AsFloat(b.bits), out, error);
  return IntegerBinary(op.math, a.bits, b.bits, out, error);
}

bool ApplyConversion(std::string_view name, Value a, Value& out, std::string& error) {
  if (name == "FLOAT") {
    if (a.isFloat) {
      error = "float() takes an integer";
      return false;
    }
    out = FromFloat(static_cast<float>(Signed(a.bits)));
    return true;
  }
  if (!a.isFloat) {
    error = name == "ROUND" ? "round() takes a float" : "trunc() takes a float";
    return false;
  }
  float f = AsFloat(a.bits);
  double r = name == "ROUND" ? std::round(static_cast<double>(f)) : std::trunc(static_cast<double>(f));
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
    error = "float too large for an integer";
    return false;
  }
  out = FromInt(static_cast<int64_t>(r));
  return true;
}

}  // namespace owlet::front
