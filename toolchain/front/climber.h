#pragma once
// The precedence climber of the assembler's constants and the Spin
// compiler's expressions: one reading of the operators, which each user
// turns into what it needs (a value as it goes, or a syntax tree).
//
// Derived (CRTP) gives:
//   Cursor& Tokens();
//   Node Operand();                                  a term: a literal, a name, (...), ...
//   Node Unary(const Operator&, Node operand);
//   Node Binary(const Operator&, Node left, Node right);
//   [[noreturn]] void Fail(const std::string& message);
// A sub-expression the operand holds (in brackets, an argument) is read
// with Climb() again, so the nesting is counted as a whole.

#include <string>
#include <utility>

#include "toolchain/front/cursor.h"
#include "toolchain/front/operators.h"

namespace owlet::front {

// Deeper nesting than any real source has: the limit keeps the recursion
// off the end of the stack. A long flat chain ("a + b + c ...") is read in
// a loop and does not count.
inline constexpr int kMaxExpressionNesting = 500;

// An operator followed by '=' (spaces between allowed) is an assignment
// ("x += 1", "x / =y", "x AND= y"), never a binary operator.
inline bool IsAssignment(const Cursor& cur) {
  const Token* equals = cur.Peek(1);
  return equals && equals->Is("=");
}

template <class Derived, class Node>
class Climber {
public:
  // An expression at the cursor, down to operators of minPrecedence; it
  // stops at the first token that cannot go on with it.
  Node Climb(int minPrecedence = 0) {
    const Nested nested(*this);
    Node left = Prefix();
    Cursor& cur = Self().Tokens();
    while (const Token* t = cur.Peek()) {
      const Operator* op = BinaryOperator(*t);
      if (!op || op->precedence < minPrecedence || IsAssignment(cur)) break;
      cur.Take();
      Node right = Climb(op->precedence + 1);
      left = Self().Binary(*op, std::move(left), std::move(right));
    }
    return left;
  }

protected:
  // Counts one level of nesting while it lives; Derived takes one for a
  // term that holds another term ("@@", "\\").
  struct Nested {
    explicit Nested(Climber& c) : depth(c.nesting_) {
      if (++depth > kMaxExpressionNesting) c.Self().Fail("expression nested too deeply");
    }
    ~Nested() { --depth; }
    int& depth;
  };

private:
  int nesting_ = 0;

  Derived& Self() { return static_cast<Derived&>(*this); }

  // Prefix operators, each over what follows it: NOT over a whole
  // comparison, the others over the next prefix or term.
  Node Prefix() {
    Cursor& cur = Self().Tokens();
    const Token* t = cur.Peek();
    const Operator* op = t ? UnaryOperator(*t) : nullptr;
    if (!op) return Self().Operand();
    const Nested nested(*this);
    cur.Take();
    Node operand = op->precedence == kNotPrecedence ? Climb(kNotPrecedence + 1) : Prefix();
    return Self().Unary(*op, std::move(operand));
  }
};

}  // namespace owlet::front
