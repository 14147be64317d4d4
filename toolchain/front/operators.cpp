#include "toolchain/front/operators.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <climits>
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
// A float result that is no number is the one the reference compiler's
// processor makes (its sign set), whatever this one makes.
Value FromFloat(float f) {
  constexpr uint32_t kDefaultNaN = 0xFFC00000u;
  return {std::isnan(f) ? kDefaultNaN : std::bit_cast<uint32_t>(f), true};
}
Value FromInt(int64_t v) { return {static_cast<uint32_t>(v), false}; }
Value FromBool(bool b) { return {b ? 0xFFFFFFFFu : 0u, false}; }

// The reference compiler's "><" on constants: as often as the count's low
// byte says, the low bit of a into the result and a shifted right
// arithmetically, so 32 is the plain reverse and more bring in a's sign
// (from 64 on the result is a's sign throughout).
uint32_t Reverse(uint32_t a, uint32_t count) {
  const uint32_t n = std::min(count & 0xFF, 64u);
  uint32_t r = 0;
  for (uint32_t i = 0; i < n; ++i) {
    r = (r << 1) | (a & 1);
    a = static_cast<uint32_t>(Signed(a) >> 1);
  }
  return r;
}

// The reference compiler's "**" on constants: the high long of the unsigned
// product, its cross products summed in 32 bits, so a carry out of that
// sum is lost ($FFFF_FFFF ** $FFFF_FFFF is $FFFE_FFFE).
uint32_t MultiplyHigh(uint32_t a, uint32_t b) {
  const uint32_t ah = a >> 16, al = a & 0xFFFF, bh = b >> 16, bl = b & 0xFFFF;
  const uint32_t middle = ah * bl + al * bh + ((al * bl) >> 16);
  return ah * bh + (middle >> 16);
}

// The square root of the signed value; 0 for a negative one.
uint32_t SquareRoot(uint32_t a) {
  if (Signed(a) < 0) return 0;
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
    case MathOp::MultiplyHigh: out = FromInt(MultiplyHigh(ua, ub)); return true;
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

// Truth in a float expression is the float 1.0, falsehood 0.0.
Value FloatBool(bool b) { return FromFloat(b ? 1.0f : 0.0f); }

bool FloatBinary(const Operator& op, float a, float b, Value& out, std::string& error) {
  bool compared = false;
  switch (op.math) {
    case MathOp::Add: out = FromFloat(a + b); return true;
    case MathOp::Subtract: out = FromFloat(a - b); return true;
    case MathOp::Multiply: out = FromFloat(a * b); return true;
    case MathOp::Divide: out = FromFloat(a / b); return true;  // by zero: infinity, as IEEE-754 has it
    case MathOp::LimitMinimum: out = FromFloat(a > b ? a : b); return true;
    case MathOp::LimitMaximum: out = FromFloat(a < b ? a : b); return true;
    case MathOp::LogicAnd: out = FloatBool(a != 0 && b != 0); return true;
    case MathOp::LogicOr: out = FloatBool(a != 0 || b != 0); return true;
    default:
      if (Compare(op.math, Order(a, b), compared)) {
        out = FloatBool(compared);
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
    case MathOp::LogicNot: out = FloatBool(f == 0); return true;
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
  // round() adds 0.5 in single precision and takes the floor (-2.5 gives
  // -2, 0.49999997 gives 1); a value past an integer's range gives NEGX, as
  // the reference compiler's processor converts it.
  const float f = AsFloat(a.bits);
  const double r = name == "ROUND" ? std::floor(static_cast<double>(f + 0.5f)) : std::trunc(static_cast<double>(f));
  out = FromInt(r >= -2147483648.0 && r <= 2147483647.0 ? static_cast<int64_t>(r) : int64_t{INT32_MIN});
  return true;
}

}  // namespace owlet::front
