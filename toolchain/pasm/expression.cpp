/*
 * Parses a constant expression and computes it in the same recursive descent. Evaluate starts
 * Binary, which climbs operator precedence and reaches single values through Prefix, Unary and
 * Primary. Names and addresses are resolved by the lookups in EvalContext, and the arithmetic is
 * left to the Apply functions. One EvalResult gathers the first error, the first pending name and
 * the first foreign constant on the way.
 */
#include "toolchain/pasm/expression.h"

#include "toolchain/pasm/names.h"
#include "toolchain/pasm/operators.h"

namespace owlet::pasm {
namespace {

// Deeper nesting than any real source has; the limit keeps the recursion
// off the end of the stack.
constexpr int kMaxDepth = 200;

// On the scale of BinaryPrecedence, whose results are one above the numbers in its table.
constexpr int kNotPrecedence = 3;  // between the comparisons (4) and AND (2)

// Serves one evaluation. depth is not restored on every failing path, which does no harm because a
// failure unwinds the whole parse.
struct Parser {
  Cursor& cur;
  const EvalContext& ctx;
  EvalResult result;
  int depth = 0;

  // A value still to come, or one another object gives, stands as 0, so
  // what it does to the operators says nothing yet.
  bool Unsettled() const { return result.pending || !result.foreign.empty(); }

  // Keeps the first message and drops later ones; returns false so that a caller can return the
  // call itself.
  bool Fail(std::string message) {
    if (result.ok) {
      result.ok = false;
      result.error = std::move(message);
    }
    return false;
  }

  // The upper-case operator word or text of the next token, empty when none.
  std::string NextOperator() const {
    const Token* t = cur.Peek();
    if (!t) return {};
    if (t->kind == Tok::Op) return std::string(t->text);
    if (t->kind == Tok::Name) {
      std::string u = Upper(t->text);
      if (u == "AND" || u == "OR" || u == "NOT") return u;
    }
    return {};
  }

  // Takes operators of at least minPrecedence. The right side is read one level higher, which
  // groups equals from the left: in 10 - 4 - 3 minus has precedence 6, so Binary(7) takes just the
  // 4 and the loop goes on with 6 - 3.
  bool Binary(int minPrecedence, Value& out) {
    if (++depth > kMaxDepth) return Fail("expression nested too deeply");
    bool ok = Prefix(out);
    while (ok) {
      std::string op = NextOperator();
      int p = BinaryPrecedence(op);
      if (p == 0 || p < minPrecedence) break;
      cur.Take();
      Value rhs;
      if (!Binary(p + 1, rhs)) return false;
      std::string error;
      // While a value is unsettled the error is dropped and out keeps the left operand: 10 /
      // later, with later still 0, gives 10 for now rather than a division by zero.
      if (!ApplyBinary(op, out, rhs, out, error) && !Unsettled()) return Fail(error);
    }
    --depth;
    return ok;
  }

  // NOT binds looser than the comparisons, so it is a prefix of a whole
  // comparison rather than of a single value.
  bool Prefix(Value& out) {
    if (NextOperator() == "NOT") {
      cur.Take();
      // In NOT a == b AND c this reads a == b and stops at AND, whose precedence is 2.
      if (!Binary(kNotPrecedence + 1, out)) return false;
      std::string error;
      return ApplyUnary("NOT", out, out, error) || Fail(error);
    }
    return Unary(out);
  }

  bool Unary(Value& out) {
    const Token* t = cur.Peek();
    if (t && t->kind == Tok::Op && IsUnaryOperator(t->text)) {
      cur.Take();
      if (++depth > kMaxDepth) return Fail("expression nested too deeply");
      // Recurses before applying, so the operator nearest the value works first: - !5 is -(-6),
      // which is 6.
      if (!Unary(out)) return false;
      --depth;
      std::string error;
      return ApplyUnary(t->text, out, out, error) || Fail(error);
    }
    return Primary(out);
  }

  bool Primary(Value& out) {
    if (cur.AtEnd()) return Fail("expression expected");
    const Token& t = cur.Take();
    switch (t.kind) {
      case Tok::Number:
        out = {t.value, t.isFloat};
        return true;
      case Tok::String:
        if (t.text.size() != 1) return Fail("a string in an expression must be one character");
        // Through uint8_t, so that a character above 127 is not sign-extended: byte $E9 gives 233.
        out = {static_cast<uint8_t>(t.text[0]), false};
        return true;
      case Tok::Here:
        if (ctx.here < 0) return Fail("'$' has no meaning here");
        out = {static_cast<uint32_t>(ctx.here), false};
        return true;
      case Tok::Name:
        return Name(t, out);
      case Tok::Local:
        return Symbol(t, out);
      case Tok::Invalid:
        return Fail(t.error);
      case Tok::Op:
        break;
    }
    if (t.text == "(") {
      if (!Binary(0, out)) return false;
      if (!cur.PeekOp(")")) return Fail("missing ')'");
      cur.Take();
      return true;
    }
    if (t.text == "@") return HubAddress(out);
    if (t.text == "@@") return Fail("'@@' is not allowed here");
    return Fail("unexpected '" + std::string(t.text) + "' in expression");
  }

  bool Name(const Token& t, Value& out) {
    std::string upper = Upper(t.text);
    if (upper == "FLOAT" || upper == "ROUND" || upper == "TRUNC") {
      if (!cur.PeekOp("(")) return Fail(Lowercase(upper) + " needs '('");
      cur.Take();
      if (!Binary(0, out)) return false;
      if (!cur.PeekOp(")")) return Fail("missing ')'");
      cur.Take();
      std::string error;
      // An unsettled argument may be of the wrong kind for now; it then passes through
      // unconverted.
      return ApplyConversion(upper, out, out, error) || Unsettled() || Fail(error);
    }
    const Token* hash = cur.Peek();
    const Token* member = cur.Peek(1);
    // The # must touch the name before it; otherwise the name is looked up alone and the # is left
    // unread.
    if (hash && hash->Is("#") && hash->column == t.End() && member && member->kind == Tok::Name) {
      cur.pos += 2;
      std::string reference = std::string(t.text) + "#" + std::string(member->text);
      if (ctx.objectConstant) {
        std::string error;
        return ctx.objectConstant(t.text, member->text, out, error) || Fail(error);
      }
      if (!ctx.foreign) return Fail("constants of other objects (" + reference + ") are not supported");
      if (result.foreign.empty()) result.foreign = reference;
      out = {};
      return true;
    }
    return Symbol(t, out);
  }

  bool Symbol(const Token& t, Value& out) { return Resolve(ctx.find, t, out); }

  bool HubAddress(Value& out) {
    if (!ctx.hubAddress) return Fail("'@' is not allowed in a constant");
    const Token* t = cur.Peek();
    if (!t || (t->kind != Tok::Name && t->kind != Tok::Local)) return Fail("'@' needs a DAT label");
    return Resolve(ctx.hubAddress, cur.Take(), out);
  }

  // The meaning of error depends on the outcome: a message for Failed, the name of the other
  // object's constant for Foreign.
  bool Resolve(const NameLookup& find, const Token& t, Value& out) {
    std::string error;
    switch (find(t, out, error)) {
      case Lookup::Found:
        return true;
      case Lookup::Pending:
        if (!result.pending) result.pendingName = t.text;
        result.pending = true;
        return true;
      case Lookup::Foreign:
        if (!ctx.foreign)
          return Fail("'" + std::string(t.text) + "' needs a constant of another object (" + error +
                      "), which is not supported");
        if (result.foreign.empty()) result.foreign = error;
        return true;
      case Lookup::Failed:
        break;
    }
    return Fail(error);
  }

  static std::string Lowercase(const std::string& upper) {
    std::string s = upper;
    for (char& c : s) c = static_cast<char>(c - 'A' + 'a');
    return s;
  }
};

}  // namespace

// Moves the caller's cursor and leaves what follows the expression unread. After a failure value
// keeps its default, so ok has to be tested first.
EvalResult Evaluate(Cursor& cursor, const EvalContext& context) {
  Parser parser{cursor, context, {}, 0};
  Value v;
  if (parser.Binary(0, v)) parser.result.value = v;
  return parser.result;
}

}  // namespace owlet::pasm
