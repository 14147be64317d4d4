#pragma once
// The operators of the language, once for the assembler's constants and
// the Spin compiler's bytecode: their text, how tightly they bind, the
// interpreter's math operation, and what they compute on constants.

#include <cstdint>
#include <string>
#include <string_view>

#include "toolchain/front/token.h"
#include "toolchain/front/value.h"

namespace owlet::front {

// The interpreter's math operations (the low five bits of the bytecodes
// $E0..$FF and of the assignment forms), by the ROM's table.
enum class MathOp : uint8_t {
  RotateRight, RotateLeft, ShiftRight, ShiftLeft, LimitMinimum, LimitMaximum, Negate, BitNot,
  BitAnd, Absolute, BitOr, BitXor, Add, Subtract, ShiftArithmetic, Reverse,
  LogicAnd, Encode, LogicOr, Decode, Multiply, MultiplyHigh, Divide, Modulo,
  SquareRoot, Less, Greater, NotEqual, Equal, LessOrEqual, GreaterOrEqual, LogicNot,
  Identity,  // unary '+': written, computed and compiled as nothing
};

enum class Form { Binary, Unary };

struct Operator {
  std::string_view text;  // as written; the words AND, OR and NOT in upper case
  Form form;
  int precedence;  // higher binds tighter: binary operators by level, the prefixes above them all
  MathOp math;
};

// NOT is a prefix that binds looser than the comparisons: "not a == b" is
// "not (a == b)". The other prefixes bind tighter than any binary operator.
inline constexpr int kNotPrecedence = 3;
inline constexpr int kPrefixPrecedence = 12;

// Whether text is the whole text of an operator ("**", "<>"), as the
// lexer takes it in one token.
bool IsOperatorSpelling(std::string_view text);

// The binary operator a token is (an operator, or the word AND or OR),
// null when it is none.
const Operator* BinaryOperator(const Token& t);
// The prefix operator a token is (- ! ^^ || |< >| +, or the word NOT).
const Operator* UnaryOperator(const Token& t);

// op a, or a op b, as the compiler computes a constant: false with error
// set when it has no value (division by zero, integer and float mixed, an
// operator that takes no float).
bool Apply(const Operator& op, Value a, Value b, Value& out, std::string& error);

// float(), round(), trunc() by upper-case name.
bool ApplyConversion(std::string_view name, Value a, Value& out, std::string& error);

}  // namespace owlet::front
