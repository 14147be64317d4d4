/*
 * Reads one constant expression from a cursor and computes its value while parsing, with no syntax
 * tree. Evaluate builds a ConstantParser for a single run; the inherited Climb calls back into
 * Operand for terms and into Unary and Binary for the arithmetic. Names go through the lookups of
 * EvalContext, and what these report about unfinished or foreign constants gathers in result_,
 * which also decides whether an arithmetic error counts. Fail throws Stop, which Run turns into a
 * failed result.
 */
#include "toolchain/front/expression.h"

#include "toolchain/front/climber.h"
#include "toolchain/front/operators.h"
#include "toolchain/front/words.h"

namespace owlet::front {
namespace {

// Stops the reading with the first error.
struct Stop {
  std::string message;
};

class ConstantParser : public Climber<ConstantParser, Value> {
public:
  ConstantParser(Cursor& cur, const EvalContext& ctx) : cur_(cur), ctx_(ctx) {}

  // Good for one run, since result_ is moved out and its flags are not reset. After a failure the
  // cursor stays where reading stopped.
  EvalResult Run() {
    try {
      result_.value = Climb();
    } catch (const Stop& stop) {
      result_.ok = false;
      result_.error = stop.message;
    }
    return std::move(result_);
  }

  Cursor& Tokens() { return cur_; }
  [[noreturn]] void Fail(const std::string& message) { throw Stop{message}; }

  // A value still to come, or one another object gives, stands as 0, so
  // what it does to the operators says nothing yet.
  Value Unary(const Operator& op, Value a) { return Computed(op, a, {}); }
  Value Binary(const Operator& op, Value a, Value b) { return Computed(op, a, b); }

  Value Operand() {
    if (cur_.AtEnd()) Fail("expression expected");
    const Token& t = cur_.Take();
    switch (t.kind) {
      case Tok::Number:
        return {t.value, t.isFloat};
      case Tok::String:
        if (t.text.size() != 1) Fail("a string in an expression must be one character");
        // The cast to uint8_t keeps a character such as $E9 at 233 where a signed char would be
        // sign-extended.
        return {static_cast<uint8_t>(t.text[0]), false};
      case Tok::Here:
        if (ctx_.here < 0) Fail("'$' has no meaning here");
        return {static_cast<uint32_t>(ctx_.here), false};
      case Tok::Name:
        return Name(t);
      case Tok::Local:
        return Resolve(ctx_.find, t);
      case Tok::Invalid:
        Fail(t.error);
      case Tok::Op:
        break;
    }
    if (t.text == "(") return Parenthesized();
    if (t.text == "@") return HubAddress();
    if (t.text == "@@") Fail("'@@' is not allowed here");
    Fail("unexpected '" + std::string(t.text) + "' in expression");
  }

private:
  // Covers the whole expression read so far, not just the operands at hand.
  bool Unsettled() const { return result_.pending || !result_.foreign.empty(); }

  Value Computed(const Operator& op, Value a, Value b) {
    Value out;
    std::string error;
    // With "later" pending as 0, "1 / later" fails as a division by zero; the error is dropped and
    // out keeps its default.
    if (!Apply(op, a, b, out, error) && !Unsettled()) Fail(error);
    return out;
  }

  Value Parenthesized() {
    const Value v = Climb();
    if (!cur_.PeekOp(")")) Fail("missing ')'");
    cur_.Take();
    return v;
  }

  Value Name(const Token& t) {
    const std::string upper = Upper(t.text);
    // Tested before any lookup and in any letter case, so a constant with one of these names is
    // never looked up.
    if (upper == "FLOAT" || upper == "ROUND" || upper == "TRUNC") {
      if (!cur_.PeekOp("(")) Fail(Lower(upper) + " needs '('");
      cur_.Take();
      Value v = Parenthesized();
      std::string error;
      if (!ApplyConversion(upper, v, v, error) && !Unsettled()) Fail(error);
      return v;
    }
    const Token* hash = cur_.Peek();
    const Token* member = cur_.Peek(1);
    // The '#' must touch the name before it: "uart#BAUD" is a reference, but in "uart # BAUD" the
    // name resolves alone and reading stops at '#'.
    if (hash && hash->Is("#") && hash->column == t.End() && member && member->kind == Tok::Name) {
      cur_.pos += 2;
      const std::string reference = std::string(t.text) + "#" + std::string(member->text);
      if (ctx_.objectConstant) {
        result_.objectConstant = true;
        Value v;
        std::string error;
        if (!ctx_.objectConstant(t.text, member->text, v, error)) Fail(error);
        return v;
      }
      if (!ctx_.foreign) Fail("constants of other objects (" + reference + ") are not supported");
      if (result_.foreign.empty()) result_.foreign = reference;
      return {};
    }
    return Resolve(ctx_.find, t);
  }

  Value HubAddress() {
    if (!ctx_.hubAddress) Fail("'@' is not allowed in a constant");
    const Token* t = cur_.Peek();
    if (!t || (t->kind != Tok::Name && t->kind != Tok::Local)) Fail("'@' needs a DAT label");
    return Resolve(ctx_.hubAddress, cur_.Take());
  }

  Value Resolve(const NameLookup& find, const Token& t) {
    Value v;
    std::string error;
    switch (find(t, v, error)) {
      case Lookup::Found:
        return v;
      case Lookup::Pending:
        // Tested before pending is set, so that the first unfinished name is the one kept.
        if (!result_.pending) result_.pendingName = t.text;
        result_.pending = true;
        return v;
      case Lookup::Foreign:
        if (!ctx_.foreign)
          Fail("'" + std::string(t.text) + "' needs a constant of another object (" + error +
               "), which is not supported");
        if (result_.foreign.empty()) result_.foreign = error;
        return v;
      case Lookup::Failed:
        break;
    }
    Fail(error);
  }

  Cursor& cur_;
  const EvalContext& ctx_;
  EvalResult result_;
};

}  // namespace

EvalResult Evaluate(Cursor& cursor, const EvalContext& context) { return ConstantParser(cursor, context).Run(); }

}  // namespace owlet::front
