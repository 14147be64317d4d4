// Expressions: the operators by the front end's climber (the assembler's
// constants read them the same way), terms with their variables, calls and
// the language's own functions. The compiler writes an expression as it
// stands, constants and all ("3 + 4" is two constants and an add): only
// constant(), float(), round(), trunc() and string() compute theirs, and a
// minus right before a literal or a constant of this object is the negative
// constant.

#include "toolchain/front/operators.h"
#include "toolchain/front/words.h"
#include "toolchain/spin/bytecode.h"
#include "toolchain/spin/method_parser.h"
#include "toolchain/spin/spin_names.h"

namespace owlet::spin {
namespace {

using front::Tok;
using front::Token;
using front::Lower;
using front::Upper;

ExprPtr MakeConstant(uint32_t bits, bool isFloat, int line) {
  auto e = std::make_unique<Expr>();
  e->kind = ExprKind::Constant;
  e->value = bits;
  e->isFloat = isFloat;
  e->line = line;
  return e;
}

ExprPtr MakeLiteral(uint32_t bits, bool isFloat, int line) {
  ExprPtr e = MakeConstant(bits, isFloat, line);
  e->literal = true;
  return e;
}

ExprPtr MakeRead(std::unique_ptr<Variable> var, int line) {
  auto e = std::make_unique<Expr>();
  e->kind = ExprKind::Read;
  e->var = std::move(var);
  e->line = line;
  return e;
}

std::unique_ptr<Variable> MakeVariable(Base base, int size, uint32_t offset) {
  auto v = std::make_unique<Variable>();
  v->base = base;
  v->size = size;
  v->offset = offset;
  return v;
}

// Memory the language names: CLKFREQ is the long at 0, CLKMODE the byte
// at 4, CHIPVER the ROM's last byte. The compiler writes CLKMODE's address
// as one byte (38 04, not the mask 37 01) and CHIPVER's as -1 (34), which
// the interpreter takes as $FFFF.
std::unique_ptr<Variable> FixedMemory(int size, uint32_t address, bool plainBytes, int line) {
  auto v = MakeVariable(Base::Memory, size, 0);
  v->address = MakeConstant(address, false, line);
  v->address->plainBytes = plainBytes;
  v->readOnly = true;
  return v;
}

// The modifiers of a variable, written before or after it.
struct Modifier {
  std::string_view op;
  uint8_t before;
  uint8_t after;
};
constexpr Modifier kModifiers[] = {
    {"++", kPreIncrement, kPostIncrement}, {"--", kPreDecrement, kPostDecrement},
    {"~", kSignExtendByte, kPostClear},    {"~~", kSignExtendWord, kPostSet},
    {"?", kRandomForward, kRandomReverse},
};

const Modifier* FindModifier(const Token* t) {
  if (!t || t->kind != Tok::Op) return nullptr;
  for (const Modifier& m : kModifiers)
    if (t->text == m.op) return &m;
  return nullptr;
}

bool Folded(const Expr& e) { return e.kind == ExprKind::Constant; }

ExprPtr MakeOperation(ExprKind kind, const front::Operator& op, int line) {
  auto e = std::make_unique<Expr>();
  e->kind = kind;
  e->op = &op;
  e->line = line;
  return e;
}

}  // namespace

void MethodParser::Fail(const std::string& message) const { throw SpinError{line_, message}; }

void MethodParser::Expect(std::string_view op) {
  if (cur_.PeekOp(op)) {
    cur_.Take();
    return;
  }
  const Token* t = cur_.Peek();
  Fail("expected '" + std::string(op) + "'" + (t ? ", not '" + std::string(t->text) + "'" : " at the end of the line"));
}

ExprPtr MethodParser::Expression() { return Climb(); }

// Inside, every operator on constants is computed as it is read, so the
// value never needs a walk over a tree.
ExprPtr MethodParser::ConstantExpression(const char* what) {
  ++constant_;
  ExprPtr e = Expression();
  --constant_;
  if (!Folded(*e)) Fail(std::string(what) + " needs a constant expression");
  e->literal = false;
  return e;
}

// op on constants as the compiler computes it; refused where it has no
// value (a division by zero, an integer and a float).
ExprPtr MethodParser::Computed(const front::Operator& op, const Expr& a, const Expr* b) {
  front::Value out;
  std::string error;
  if (!front::Apply(op, {a.value, a.isFloat}, b ? front::Value{b->value, b->isFloat} : front::Value{}, out, error))
    Fail(error);
  return MakeConstant(out.bits, out.isFloat, line_);
}

// A minus right before a literal or a constant of the object is the
// negative constant (-5 is 37 41, not 5 and a negate); of a float, the
// reference compiler only sets the sign bit, so a negative one stays
// negative. In constant() every operator is computed. Unary '+' changes
// nothing.
ExprPtr MethodParser::Unary(const front::Operator& op, ExprPtr operand) {
  if (op.math == front::MathOp::Identity) return operand;
  if (op.math == front::MathOp::Negate && operand->literal && constant_ == 0) {
    constexpr uint32_t kSignBit = 0x80000000u;
    const uint32_t value = operand->isFloat ? operand->value | kSignBit : 0u - operand->value;
    return MakeConstant(value, operand->isFloat, line_);
  }
  if (Folded(*operand) && constant_ > 0) return Computed(op, *operand, nullptr);
  ExprPtr e = MakeOperation(ExprKind::Unary, op, line_);
  e->args.push_back(std::move(operand));
  return e;
}

ExprPtr MethodParser::Binary(const front::Operator& op, ExprPtr left, ExprPtr right) {
  if (constant_ > 0 && Folded(*left) && Folded(*right)) return Computed(op, *left, right.get());
  ExprPtr e = MakeOperation(ExprKind::Binary, op, line_);
  e->args.push_back(std::move(left));
  e->args.push_back(std::move(right));
  return e;
}

ExprPtr MethodParser::Bracketed() {
  Expect("[");
  ExprPtr e = Expression();
  Expect("]");
  return e;
}

ExprPtr MethodParser::Operand() {
  const bool commandAllowed = commandAllowed_;
  commandAllowed_ = false;
  if (cur_.AtEnd()) Fail("expected an expression");
  const Token& t = cur_.Take();
  switch (t.kind) {
    case Tok::Number:
      return MakeLiteral(t.value, t.isFloat, line_);
    case Tok::String:
      if (t.text.size() != 1) Fail("a string in an expression must be one character; use string(\"...\")");
      return MakeLiteral(static_cast<uint8_t>(t.text[0]), false, line_);
    case Tok::Name: {
      ExprPtr e = NamePrimary(t);
      if (e->kind == ExprKind::Builtin && e->valueCode.empty() && !commandAllowed)
        Fail("'" + std::string(t.text) + "' gives no value");
      return e;
    }
    case Tok::Invalid:
      Fail(t.error);
    case Tok::Here:
    case Tok::Local:
      Fail("unexpected '" + std::string(t.text) + "'");
    case Tok::Op:
      break;
  }
  if (t.text == "(") {
    ExprPtr e = Expression();
    Expect(")");
    e->literal = false;  // -(5) is 5 and a negate
    return e;
  }
  if (t.text == "@") {
    std::unique_ptr<Variable> var = PlainVariable("'@'");
    if (constant_ > 0 && var->base == Base::Dat && !var->index) return MakeConstant(var->offset, false, line_);
    if (var->base == Base::Register || var->base == Base::Spr || var->readOnly)
      Fail("'@' needs a variable in memory, not a register");
    auto e = std::make_unique<Expr>();
    e->kind = ExprKind::Address;
    e->var = std::move(var);
    e->line = line_;
    return e;
  }
  if (t.text == "@@") {
    const Nested nested(*this);
    auto e = std::make_unique<Expr>();
    e->kind = ExprKind::ObjectAddress;
    e->line = line_;
    e->args.push_back(Operand());
    return e;
  }
  if (t.text == "\\") {
    const Nested nested(*this);
    ExprPtr call = Operand();
    if (call->kind != ExprKind::Call) Fail("'\\' goes before a method call");
    call->trap = true;
    return call;
  }
  if (const Modifier* m = FindModifier(&t)) {
    std::unique_ptr<Variable> var = PlainVariable(("'" + std::string(m->op) + "'").c_str());
    if (var->readOnly) Fail("'" + std::string(m->op) + "' needs a variable that can be written");
    auto e = std::make_unique<Expr>();
    e->kind = ExprKind::Modify;
    e->modifier = m->before;
    e->var = std::move(var);
    e->line = line_;
    return e;
  }
  Fail("unexpected '" + std::string(t.text) + "' in an expression");
}

// A variable and nothing after it: what '@' and the modifiers before a
// variable take.
std::unique_ptr<Variable> MethodParser::PlainVariable(const char* what) {
  const Token& t = NameAfter((std::string("a variable after ") + what).c_str());
  std::unique_ptr<Variable> var = VariableOf(t);
  if (!var) Fail(std::string(what) + " needs a variable, not '" + std::string(t.text) + "'");
  return VariableSuffix(std::move(var));
}

const Token& MethodParser::NameAfter(const char* what) {
  const Token* t = cur_.Peek();
  if (!t || t->kind != Tok::Name) Fail(std::string("expected ") + what);
  return cur_.Take();
}

// The variable a name stands for, or null when it is none (a constant, a
// method, ...). Reads what follows the name that belongs to it (BYTE[...]).
std::unique_ptr<Variable> MethodParser::VariableOf(const Token& name) {
  const std::string upper = Upper(name.text);
  if (auto it = locals_.find(upper); it != locals_.end()) return MakeVariable(Base::Local, 4, it->second);
  if (auto it = object_.vars.find(upper); it != object_.vars.end())
    return MakeVariable(Base::Var, it->second.size, it->second.offset);
  if (auto it = object_.program->names.find(upper); it != object_.program->names.end() && it->second.label)
    return MakeVariable(Base::Dat, it->second.size, object_.datStart + it->second.hubOffset);
  if (std::optional<uint32_t> reg = front::RegisterOf(upper)) return MakeVariable(Base::Register, 4, *reg);
  if (upper == "RESULT") return MakeVariable(Base::Local, 4, 0);
  if (upper == "COGID") {
    auto v = MakeVariable(Base::Register, 4, kCogIdRegister);
    v->readOnly = true;
    return v;
  }
  if (upper == "CLKFREQ") return FixedMemory(4, 0, false, line_);
  if (upper == "CLKMODE") return FixedMemory(1, 4, true, line_);
  if (upper == "CHIPVER") return FixedMemory(1, 0xFFFFFFFFu, false, line_);
  if (int size = front::SizeWord(upper); size > 0) {
    if (!cur_.PeekOp("[")) Fail("'" + std::string(name.text) + "' needs [address]");
    auto v = MakeVariable(Base::Memory, size, 0);
    v->address = Bracketed();
    return v;
  }
  if (upper == "SPR") {
    if (!cur_.PeekOp("[")) Fail("SPR needs [index]");
    auto v = MakeVariable(Base::Spr, 4, 0);
    v->index = Bracketed();
    return v;
  }
  return nullptr;
}

// What may follow a variable's name: .BYTE, .WORD or .LONG, then [index];
// a register's [bit] or [bit..bit].
std::unique_ptr<Variable> MethodParser::VariableSuffix(std::unique_ptr<Variable> var) {
  const bool named = var->base == Base::Local || var->base == Base::Var || var->base == Base::Dat;
  if (named && cur_.PeekOp(".")) {
    const Token* size = cur_.Peek(1);
    if (!size || size->kind != Tok::Name || front::SizeWord(Upper(size->text)) == 0)
      Fail("expected BYTE, WORD or LONG after '.'");
    cur_.pos += 2;
    var->size = front::SizeWord(Upper(size->text));
  }
  if (!cur_.PeekOp("[")) return var;
  if (var->base == Base::Spr || var->index) Fail("one index only");
  if (var->readOnly) Fail("this name takes no index");
  cur_.Take();
  var->index = Expression();
  if (cur_.PeekOp("..")) {
    if (var->base != Base::Register) Fail("a range of bits needs a register");
    cur_.Take();
    var->last = Expression();
  }
  Expect("]");
  return var;
}

// After a variable: an assignment, a modifier, or else it is read.
ExprPtr MethodParser::AfterVariable(std::unique_ptr<Variable> var) {
  const Token* t = cur_.Peek();
  auto e = std::make_unique<Expr>();
  e->line = line_;
  const front::Operator* op = t ? front::BinaryOperator(*t) : nullptr;
  if (op && front::IsAssignment(cur_)) {  // "x += 1", "x / =y", "x AND= y", "x <= y"
    cur_.pos += 2;
    e->kind = ExprKind::MathAssign;
    e->op = op;
  } else if (t && t->Is(":=")) {
    cur_.Take();
    e->kind = ExprKind::Assign;
  } else if (const Modifier* m = FindModifier(t)) {
    cur_.Take();
    e->kind = ExprKind::Modify;
    e->modifier = m->after;
  } else {
    return MakeRead(std::move(var), line_);
  }
  if (var->readOnly) Fail("this name cannot be written");
  e->var = std::move(var);
  if (e->kind != ExprKind::Modify) e->args.push_back(Expression());
  return e;
}

ExprPtr MethodParser::NamePrimary(const Token& name) {
  const std::string upper = Upper(name.text);
  if (std::unique_ptr<Variable> var = VariableOf(name)) {
    if (constant_ > 0 && var->base == Base::Dat) return MakeConstant(var->offset, false, line_);
    return AfterVariable(VariableSuffix(std::move(var)));
  }
  if (auto it = object_.methods.find(upper); it != object_.methods.end()) return MethodCall(it->second, name.text);
  if (auto it = object_.children.find(upper); it != object_.children.end()) return ChildReference(name, it->second);
  if (auto it = object_.program->names.find(upper); it != object_.program->names.end())
    return MakeLiteral(it->second.value.bits, it->second.value.isFloat, line_);
  if (upper == "STRING") return StringLiteral();
  if (upper == "CONSTANT" || upper == "FLOAT" || upper == "ROUND" || upper == "TRUNC") {
    Expect("(");
    ExprPtr e = ConstantExpression((Lower(upper) + "()").c_str());
    Expect(")");
    if (upper == "CONSTANT") return e;
    front::Value v{e->value, e->isFloat};
    std::string error;
    if (!front::ApplyConversion(upper, v, v, error)) Fail(error);
    return MakeConstant(v.bits, v.isFloat, line_);
  }
  if (upper.rfind("LOOK", 0) == 0 && IsLookWord(upper)) return Look(upper);
  if (ExprPtr e = Builtin(name, upper)) return e;
  front::Value v;
  if (front::FindPredefined(upper, v)) return MakeLiteral(v.bits, v.isFloat, line_);
  if (front::IsReserved(upper)) Fail("'" + std::string(name.text) + "' cannot stand in an expression");
  Fail("undefined symbol '" + std::string(name.text) + "'");
}

std::vector<ExprPtr> MethodParser::Arguments(size_t count, std::string_view shown) {
  std::vector<ExprPtr> args;
  if (!cur_.PeekOp("(")) {
    if (count == 0) return args;
    Fail("'" + std::string(shown) + "' needs " + std::to_string(count) + " argument" + (count == 1 ? "" : "s"));
  }
  cur_.Take();
  if (cur_.PeekOp(")") && count == 0) {
    cur_.Take();
    return args;
  }
  for (;;) {
    args.push_back(Expression());
    if (!cur_.PeekOp(",")) break;
    cur_.Take();
  }
  Expect(")");
  if (args.size() != count)
    Fail("'" + std::string(shown) + "' takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") +
         ", not " + std::to_string(args.size()));
  return args;
}

ExprPtr MethodParser::MethodCall(const MethodSymbol& m, std::string_view shown) {
  auto e = std::make_unique<Expr>();
  e->kind = ExprKind::Call;
  e->line = line_;
  e->method = m.index;
  e->args = Arguments(static_cast<size_t>(m.parameters), shown);
  return e;
}

// obj.method(...), obj[index].method(...) or obj#CONSTANT.
ExprPtr MethodParser::ChildReference(const Token& name, const ChildSymbol& child) {
  if (cur_.PeekOp("#")) {
    cur_.Take();
    const Token& constant = NameAfter("a constant's name after '#'");
    auto it = child.face->constants.find(Upper(constant.text));
    if (it == child.face->constants.end())
      Fail("object '" + std::string(name.text) + "' has no constant '" + std::string(constant.text) + "'");
    return MakeConstant(it->second.bits, it->second.isFloat, line_);
  }
  ExprPtr index;
  if (cur_.PeekOp("[")) index = Bracketed();
  // An object array without an index is its first object.
  Expect(".");
  const Token& method = NameAfter("a method's name after '.'");
  auto it = child.face->methods.find(Upper(method.text));
  if (it == child.face->methods.end())
    Fail("object '" + std::string(name.text) + "' has no PUB method '" + std::string(method.text) + "'");
  auto e = std::make_unique<Expr>();
  e->kind = ExprKind::Call;
  e->line = line_;
  e->method = it->second.index;
  e->object = child.tableIndex;
  e->objectIndex = std::move(index);
  e->args = Arguments(static_cast<size_t>(it->second.parameters), method.text);
  return e;
}

// string("text", 13, 10): the bytes, each a character or a constant of
// 1..255, stored after the method with a zero after them.
ExprPtr MethodParser::StringLiteral() {
  Expect("(");
  std::string bytes;
  for (;;) {
    const Token* t = cur_.Peek();
    const Token* after = cur_.Peek(1);
    if (t && t->kind == Tok::String && !t->text.empty() && (!after || after->Is(",") || after->Is(")"))) {
      cur_.Take();
      bytes += t->text;
    } else {
      ExprPtr e = ConstantExpression("string()");
      if (e->value < 1 || e->value > 255) Fail("a character of string() must be 1..255, not " + std::to_string(front::Signed(e->value)));
      bytes += static_cast<char>(e->value);
    }
    if (!cur_.PeekOp(",")) break;
    cur_.Take();
  }
  Expect(")");
  auto e = std::make_unique<Expr>();
  e->kind = ExprKind::String;
  e->line = line_;
  e->stringIndex = static_cast<int>(method_.strings.size());
  method_.strings.push_back(std::move(bytes));
  return e;
}

// Values and ranges; a text of several characters, where strings is set,
// stands for its characters.
std::vector<Match> MethodParser::MatchList(bool strings) {
  std::vector<Match> list;
  for (;;) {
    const Token* t = cur_.Peek();
    const Token* after = cur_.Peek(1);
    if (strings && t && t->kind == Tok::String && t->text.size() > 1 && (!after || !after->Is(".."))) {
      cur_.Take();
      for (char c : t->text) list.push_back({MakeConstant(static_cast<uint8_t>(c), false, line_), nullptr});
    } else {
      Match m;
      m.first = Expression();
      if (cur_.PeekOp("..")) {
        cur_.Take();
        m.last = Expression();
      }
      list.push_back(std::move(m));
    }
    if (!cur_.PeekOp(",")) return list;
    cur_.Take();
  }
}

ExprPtr MethodParser::Look(std::string_view upper) {
  auto e = std::make_unique<Expr>();
  e->kind = ExprKind::Look;
  e->line = line_;
  e->lookDown = upper.rfind("LOOKDOWN", 0) == 0;
  e->lookBase = upper.back() == 'Z' ? 0 : 1;
  Expect("(");
  e->args.push_back(Expression());
  Expect(":");
  e->items = MatchList(true);
  Expect(")");
  return e;
}

// long[dcurr][-4] := cog: where the runner takes the cog that coginit of a
// Spin method names, under the frame it left.
ExprPtr MethodParser::RunnerCog(ExprPtr cog) {
  auto slot = MakeVariable(Base::Memory, 4, 0);
  slot->address = MakeRead(MakeVariable(Base::Register, 4, kDcurrRegister), line_);
  slot->index = MakeConstant(kRunnerCogSlot, false, line_);
  auto store = std::make_unique<Expr>();
  store->kind = ExprKind::Assign;
  store->line = line_;
  store->var = std::move(slot);
  store->args.push_back(std::move(cog));
  return store;
}

// cognew gives the cog it started; coginit is a statement only.
ExprPtr MethodParser::CogStart(bool cognew) {
  Expect("(");
  auto e = std::make_unique<Expr>();
  e->kind = ExprKind::Builtin;
  e->line = line_;
  ExprPtr cog = cognew ? MakeConstant(0xFFFFFFFFu, false, line_) : Expression();  // cognew: any free cog
  if (!cognew) Expect(",");
  const Token* t = cur_.Peek();
  auto method = t && t->kind == Tok::Name ? object_.methods.find(Upper(t->text)) : object_.methods.end();
  if (method != object_.methods.end()) {
    // A Spin method in a new cog: its arguments, its number and parameter
    // count, the stack; the ROM's runner builds the cog's first frame. The
    // cog coginit names goes where the runner takes it.
    cur_.Take();
    e->args = Arguments(static_cast<size_t>(method->second.parameters), t->text);
    const auto subid = static_cast<uint32_t>(method->second.parameters << 8 | method->second.index);
    e->args.push_back(MakeConstant(subid, false, line_));
    Expect(",");
    e->args.push_back(Expression());
    Expect(")");
    e->statementCode = {kRun, kCogInit};
    if (cognew) e->valueCode = {kRun, kCogInitPush};
    else e->cogStore = RunnerCog(std::move(cog));
    return e;
  }
  e->args.push_back(std::move(cog));
  e->args.push_back(Expression());
  Expect(",");
  e->args.push_back(Expression());
  Expect(")");
  e->statementCode = {kCogInit};
  if (cognew) e->valueCode = {kCogInitPush};
  return e;
}

ExprPtr MethodParser::Builtin(const Token& name, std::string_view upper) {
  if (upper == "COGNEW" || upper == "COGINIT") return CogStart(upper == "COGNEW");
  const BuiltinForm* form = FindBuiltin(upper);
  if (!form) return nullptr;
  auto e = std::make_unique<Expr>();
  e->kind = ExprKind::Builtin;
  e->line = line_;
  e->args = Arguments(form->arguments, name.text);
  for (uint32_t c : form->fixedArguments) e->args.push_back(MakeConstant(c, false, line_));
  if (form->statementCode >= 0) e->statementCode = {static_cast<uint8_t>(form->statementCode)};
  if (form->valueCode >= 0) e->valueCode = {static_cast<uint8_t>(form->valueCode)};
  return e;
}

}  // namespace owlet::spin
