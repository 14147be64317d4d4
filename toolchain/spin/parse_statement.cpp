// Statements and their blocks. A block is the lines indented further than
// the statement that owns it; if, elseif and else stand at one
// indentation, so do a repeat and the while or until that ends it; the
// items of a case stand at the indentation of its first item.

#include <algorithm>

#include "toolchain/front/words.h"
#include "toolchain/spin/method_parser.h"
#include "toolchain/spin/spin_names.h"

namespace owlet::spin {
namespace {

using front::Tok;
using front::Token;
using front::Lower;
using front::Upper;

constexpr int kTabStop = 8;
// Deeper than any real method; it keeps the recursion off the stack's end.
constexpr int kMaxBlockDepth = 64;

bool ContinuesStatement(const std::string& word) {
  return word == "ELSEIF" || word == "ELSEIFNOT" || word == "ELSE" || word == "WHILE" || word == "UNTIL";
}

bool IsStatementExpression(const Expr& e) {
  switch (e.kind) {
    case ExprKind::Assign:
    case ExprKind::MathAssign:
    case ExprKind::Modify:
    case ExprKind::Call:
      return true;
    case ExprKind::Builtin:
      return !e.statementCode.empty();
    default:
      return false;
  }
}

}  // namespace

MethodParser::Nesting::Nesting(MethodParser& p) : depth(p.blocks_) {
  if (++depth > kMaxBlockDepth) p.Fail("blocks nested too deeply");
}

int ColumnOf(const front::SourceLine& line, size_t token) {
  if (token >= line.tokens.size()) return 0;
  int column = 0;
  const auto end = static_cast<size_t>(line.tokens[token].column);
  for (size_t i = 0; i < end && i < line.text.size(); ++i)
    column = line.text[i] == '\t' ? (column / kTabStop + 1) * kTabStop : column + 1;
  return column;
}

void MethodParser::StartLine(size_t i, size_t pos) {
  const front::SourceLine& line = *(*lines_)[i].source;
  cur_ = front::Cursor{line.tokens};
  cur_.pos = pos;
  line_ = line.number;
}

void MethodParser::ExpectEnd() {
  if (const Token* t = cur_.Peek())
    Fail(t->kind == Tok::Invalid ? std::string(t->error) : "unexpected '" + std::string(t->text) + "'");
}

bool MethodParser::PeekWord(std::string_view upper) const {
  const Token* t = cur_.Peek();
  return t && t->kind == Tok::Name && Upper(t->text) == upper;
}

std::string MethodParser::WordAt(size_t i, size_t pos) const {
  const front::SourceLine& line = *(*lines_)[i].source;
  return pos < line.tokens.size() && line.tokens[pos].kind == Tok::Name ? Upper(line.tokens[pos].text) : std::string();
}

std::string MethodParser::FirstWord(size_t i) const { return WordAt(i, 0); }

std::vector<Stmt> MethodParser::Body(const std::vector<CodeLine>& lines) {
  lines_ = &lines;
  size_t i = 0;
  try {
    return Block(i, -1);
  } catch (const SpinError& e) {
    errors_.push_back(e);
    return {};
  }
}

std::vector<Stmt> MethodParser::Block(size_t& i, int outerIndent) {
  const Nesting nesting(*this);
  std::vector<Stmt> block;
  while (i < lines_->size() && (*lines_)[i].indent > outerIndent) {
    const size_t first = i;
    try {
      block.push_back(Statement(i, (*lines_)[i].indent));
    } catch (const SpinError& e) {
      errors_.push_back(e);
      // The rest of the statement is skipped: its lines, its block and the
      // lines that would go on with it (elseif, else, while, until).
      const int indent = (*lines_)[first].indent;
      i = std::max(i, first + 1);
      while (i < lines_->size() && ((*lines_)[i].indent > indent ||
                                    ((*lines_)[i].indent == indent && ContinuesStatement(FirstWord(i)))))
        ++i;
    }
  }
  return block;
}

// The statement at token pos of line i (its start, or after a case
// item's ':'), with its block; leaves i at the line after them. indent:
// where the lines of its block must begin beyond.
Stmt MethodParser::Statement(size_t& i, int indent, size_t pos) {
  StartLine(i, pos);
  const std::string word = WordAt(i, pos);
  if (word == "IF" || word == "IFNOT") return If(i, indent, word == "IFNOT");
  if (word == "CASE") return Case(i, indent);
  if (word == "REPEAT") return Repeat(i, indent);
  if (word == "ELSEIF" || word == "ELSEIFNOT" || word == "ELSE") Fail("'" + Lower(word) + "' without 'if'");
  if (word == "WHILE" || word == "UNTIL") Fail("'" + Lower(word) + "' without 'repeat'");
  if (word == "OTHER") Fail("'other' outside a case");
  Stmt s = SimpleStatement();
  ++i;
  return s;
}

// A statement without a block: next, quit, return, abort, or an expression
// that does something. Reads from the cursor to the end of the line.
Stmt MethodParser::SimpleStatement() {
  Stmt s;
  s.line = line_;
  const Token* t = cur_.Peek();
  const std::string word = t && t->kind == Tok::Name ? Upper(t->text) : "";
  if (word == "NEXT" || word == "QUIT") {
    cur_.Take();
    if (loops_ == 0) Fail("'" + Lower(word) + "' outside a repeat");
    s.kind = word == "NEXT" ? StmtKind::Next : StmtKind::Quit;
  } else if (word == "RETURN" || word == "ABORT") {
    cur_.Take();
    s.kind = word == "RETURN" ? StmtKind::Return : StmtKind::Abort;
    if (!cur_.AtEnd()) s.expr = Expression();
  } else {
    s.kind = StmtKind::Expression;
    s.expr = StatementExpression();
  }
  ExpectEnd();
  return s;
}

// An expression as a statement. A unary operator before a variable alone
// ("-x", "!x", "not x") works on the variable in place.
ExprPtr MethodParser::StatementExpression() {
  const Token* t = cur_.Peek();
  const front::Operator* op = t ? front::UnaryOperator(*t) : nullptr;
  if (op && op->math != front::MathOp::Identity) {
    const size_t start = cur_.pos;
    cur_.Take();
    const Token* name = cur_.Peek();
    if (name && name->kind == Tok::Name) {
      cur_.Take();
      if (std::unique_ptr<Variable> var = VariableOf(*name)) {
        var = VariableSuffix(std::move(var));
        if (cur_.AtEnd()) {
          if (var->readOnly) Fail("this name cannot be written");
          auto e = std::make_unique<Expr>();
          e->kind = ExprKind::UnaryAssign;
          e->op = op;
          e->var = std::move(var);
          e->line = line_;
          return e;
        }
      }
    }
    cur_.pos = start;
  }
  commandAllowed_ = true;
  ExprPtr e = Expression();
  commandAllowed_ = false;
  if (!IsStatementExpression(*e))
    Fail("this expression's value would be lost: a statement assigns, calls or commands");
  return e;
}

Stmt MethodParser::If(size_t& i, int indent, bool negate) {
  Stmt s;
  s.kind = StmtKind::If;
  s.line = line_;
  for (;;) {
    cur_.Take();  // IF, IFNOT, ELSEIF, ELSEIFNOT or ELSE
    Branch b;
    b.negate = negate;
    const bool isElse = !s.branches.empty() && FirstWord(i) == "ELSE";
    if (!isElse) b.condition = Expression();
    ExpectEnd();
    ++i;
    b.body = Block(i, indent);
    s.branches.push_back(std::move(b));
    if (isElse || i >= lines_->size() || (*lines_)[i].indent != indent) return s;
    const std::string word = FirstWord(i);
    if (word != "ELSEIF" && word != "ELSEIFNOT" && word != "ELSE") return s;
    StartLine(i, 0);
    negate = word == "ELSEIFNOT";
  }
}

// Each item's block is the lines indented further than the item itself;
// the next line indented no further (but inside the case) is the next item,
// wherever it begins. A block statement may stand on the item's own line:
// its block is then the lines indented further than that statement.
Stmt MethodParser::Case(size_t& i, int indent) {
  Stmt s;
  s.kind = StmtKind::Case;
  s.line = line_;
  cur_.Take();
  s.expr = Expression();
  ExpectEnd();
  ++i;
  if (i >= lines_->size() || (*lines_)[i].indent <= indent) Fail("a case needs its items below it");
  bool other = false;
  while (i < lines_->size() && (*lines_)[i].indent > indent) {
    const size_t first = i;
    const int itemIndent = (*lines_)[i].indent;
    try {
      StartLine(i, 0);
      if (other) Fail("'other' must be the last item of a case");
      CaseItem item;
      if (PeekWord("OTHER")) {
        cur_.Take();
        other = true;
      } else {
        item.matches = MatchList(false);
      }
      Expect(":");
      if (cur_.AtEnd()) {
        ++i;
      } else {  // a statement on the item's own line
        const size_t pos = cur_.pos;
        item.body.push_back(Statement(i, ColumnOf(*(*lines_)[i].source, pos), pos));
      }
      std::vector<Stmt> more = Block(i, itemIndent);
      for (Stmt& m : more) item.body.push_back(std::move(m));
      s.items.push_back(std::move(item));
    } catch (const SpinError& e) {
      errors_.push_back(e);
      i = first + 1;
      while (i < lines_->size() && (*lines_)[i].indent > itemIndent) ++i;
    }
  }
  return s;
}

Stmt MethodParser::Repeat(size_t& i, int indent) {
  Stmt s;
  s.kind = StmtKind::Repeat;
  s.line = line_;
  cur_.Take();
  if (PeekWord("WHILE") || PeekWord("UNTIL")) {
    s.repeat = PeekWord("WHILE") ? RepeatKind::PreWhile : RepeatKind::PreUntil;
    cur_.Take();
    s.expr = Expression();
  } else if (!cur_.AtEnd()) {
    ExprPtr e = Expression();
    if (PeekWord("FROM")) {
      if (e->kind != ExprKind::Read || e->var->readOnly) Fail("'repeat ... from' needs a variable");
      cur_.Take();
      s.repeat = RepeatKind::From;
      s.var = std::move(e->var);
      s.from = Expression();
      if (!PeekWord("TO")) Fail("expected 'to'");
      cur_.Take();
      s.to = Expression();
      if (PeekWord("STEP")) {
        cur_.Take();
        s.step = Expression();
      }
    } else {
      s.repeat = RepeatKind::Count;
      s.expr = std::move(e);
    }
  }
  ExpectEnd();
  ++i;
  ++loops_;
  s.body = Block(i, indent);
  --loops_;
  if (s.repeat == RepeatKind::Forever && i < lines_->size() && (*lines_)[i].indent == indent) {
    const std::string word = FirstWord(i);
    if (word == "WHILE" || word == "UNTIL") {
      StartLine(i, 1);
      s.repeat = word == "WHILE" ? RepeatKind::PostWhile : RepeatKind::PostUntil;
      s.expr = Expression();
      ExpectEnd();
      ++i;
    }
  }
  return s;
}

}  // namespace owlet::spin
