#pragma once
// Reads a method's lines into statements and expressions (ast.h), names
// resolved against the method's locals and the object's symbols. Blocks
// are made by indentation, as in every Spin program: the lines under a
// statement that are indented further are its block.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "toolchain/front/climber.h"
#include "toolchain/front/source_lines.h"
#include "toolchain/spin/ast.h"
#include "toolchain/spin/object_symbols.h"

namespace owlet::spin {

// What the parser stops at: the line and a message for the user.
struct SpinError {
  int line = 0;
  std::string message;
};

// A line of a method with its indentation (tabs stop every 8 columns).
struct CodeLine {
  const front::SourceLine* source = nullptr;
  int indent = 0;
};

// The column where a line's token begins (tabs stop every 8 columns); a
// line's indentation is its first token's.
int ColumnOf(const front::SourceLine& line, size_t token);

class MethodParser : public front::Climber<MethodParser, ExprPtr> {
public:
  // locals: RESULT (and its other name), the parameters and the locals by
  // upper-case name, with their offsets from dbase.
  MethodParser(const ObjectSymbols& object, std::map<std::string, uint32_t> locals, Method& method,
               std::vector<SpinError>& errors)
      : object_(object), locals_(std::move(locals)), method_(method), errors_(errors) {}

  // The statements of the lines after the method's own line.
  std::vector<Stmt> Body(const std::vector<CodeLine>& lines);

private:
  // Statements (parse_statement.cpp).
  std::vector<Stmt> Block(size_t& i, int outerIndent);
  Stmt Statement(size_t& i, int indent, size_t pos = 0);
  Stmt If(size_t& i, int indent, bool negate);
  Stmt Case(size_t& i, int indent);
  Stmt Repeat(size_t& i, int indent);
  Stmt SimpleStatement();
  ExprPtr StatementExpression();
  void StartLine(size_t i, size_t pos);
  void ExpectEnd();
  bool PeekWord(std::string_view upper) const;
  // The first word of a line, upper-case; empty when it starts otherwise.
  std::string FirstWord(size_t i) const;
  std::string WordAt(size_t i, size_t pos) const;

  // Expressions (parse_expression.cpp).
public:
  ExprPtr Expression();  // a whole expression, as written
  // What the climber asks of the parser.
  front::Cursor& Tokens() { return cur_; }
  ExprPtr Operand();
  ExprPtr Unary(const front::Operator& op, ExprPtr operand);
  ExprPtr Binary(const front::Operator& op, ExprPtr left, ExprPtr right);
  [[noreturn]] void Fail(const std::string& message) const;

private:
  // An expression that must be constant, as one constant; what: the
  // construct that needs it, for the message.
  ExprPtr ConstantExpression(const char* what);
  ExprPtr Computed(const front::Operator& op, const Expr& a, const Expr* b);
  ExprPtr NamePrimary(const front::Token& name);
  ExprPtr AfterVariable(std::unique_ptr<Variable> var);
  std::unique_ptr<Variable> VariableOf(const front::Token& name);
  std::unique_ptr<Variable> VariableSuffix(std::unique_ptr<Variable> var);
  std::unique_ptr<Variable> PlainVariable(const char* what);
  // A name next on the line, else the error "expected <what>".
  const front::Token& NameAfter(const char* what);
  ExprPtr Builtin(const front::Token& name, std::string_view upper);
  ExprPtr CogStart(bool cognew);
  ExprPtr RunnerCog(ExprPtr cog);
  ExprPtr Look(std::string_view upper);
  ExprPtr StringLiteral();
  ExprPtr MethodCall(const MethodSymbol& m, std::string_view shown);
  ExprPtr ChildReference(const front::Token& name, const ChildSymbol& child);
  std::vector<ExprPtr> Arguments(size_t count, std::string_view shown);
  std::vector<Match> MatchList(bool strings);
  ExprPtr Bracketed();
  void Expect(std::string_view op);

  // Counts the blocks the parser is in; past the limit a block is refused
  // rather than the stack overflowed.
  struct Nesting {
    explicit Nesting(MethodParser& p);
    ~Nesting() { --depth; }
    int& depth;
  };

  const ObjectSymbols& object_;
  std::map<std::string, uint32_t> locals_;
  Method& method_;
  std::vector<SpinError>& errors_;
  const std::vector<CodeLine>* lines_ = nullptr;
  front::Cursor cur_;
  int line_ = 0;
  int loops_ = 0;  // repeat blocks around the statement being read
  int blocks_ = 0;  // how deep the parser is in blocks
  // The next term begins a statement: a command (waitcnt, bytefill, ...),
  // which gives no value, may stand there.
  bool commandAllowed_ = false;
  // Inside constant(), string() and the like, where a DAT label stands for
  // its address in the object, as '@' before it would.
  int constant_ = 0;
};

}  // namespace owlet::spin
