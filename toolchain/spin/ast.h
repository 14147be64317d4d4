#pragma once
// A method as the parser leaves it: statements and expressions with every
// name resolved to what it is (a variable's base and offset, a method's
// index, a constant's value), ready for the code generator.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolchain/front/operators.h"

namespace owlet::spin {

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

// Where a variable lives, as the interpreter's variable, memory and
// register operations reach it.
enum class Base {
  Local,     // dbase: RESULT, the parameters, the locals
  Var,       // vbase: the object's VAR
  Dat,       // pbase: a DAT label
  Memory,    // BYTE[address], WORD[...], LONG[...]
  Register,  // a cog register ($1E0..$1FF): PAR, OUTA, ..., the interpreter's own for COGID
  Spr,       // SPR[index]
};

struct Variable {
  Base base = Base::Local;
  int size = 4;         // bytes; a register counts as a long
  uint32_t offset = 0;  // from dbase, vbase or pbase; a register's address
  ExprPtr address;      // Memory: the address
  ExprPtr index;        // [index]; a register's bit, or the first bound of its range
  ExprPtr last;         // a register's range: the second bound
  bool readOnly = false;  // COGID, CLKFREQ and the like
};

enum class ExprKind {
  Constant,       // value
  String,         // string(...): the method's string number stringIndex
  Read,           // var
  Address,        // @var
  ObjectAddress,  // @@args[0]: pbase + the value
  Unary,          // op, args[0]
  Binary,         // op, args[0], args[1]
  Assign,         // var := args[0]
  MathAssign,     // var op= args[0]
  UnaryAssign,    // a statement "-var", "!var", "not var", ...: op
  Modify,         // ++var, var~~, ...: modifier
  Call,           // a method of this object or of a child
  Builtin,        // a command or function of the language: args, then its code
  Look,           // lookup, lookupz, lookdown, lookdownz
};

// A value or a range of a lookup list or a case.
struct Match {
  ExprPtr first;
  ExprPtr last;  // a range's end; null for a value
};

struct Expr {
  Expr() = default;
  Expr(const Expr&) = delete;
  Expr& operator=(const Expr&) = delete;
  // Takes a chain of operands apart without recursion: "a + b + c ..."
  // may be as long as a line.
  ~Expr();

  ExprKind kind = ExprKind::Constant;
  int line = 0;
  uint32_t value = 0;  // Constant
  bool isFloat = false;
  bool plainBytes = false;  // Constant: written as its bytes (38..3B), never in a shorter form
  // Constant: a literal or a constant the object names, which a minus right
  // before it makes a negative constant; not one in brackets or computed.
  bool literal = false;
  const front::Operator* op = nullptr;  // Unary, Binary, MathAssign, UnaryAssign
  uint8_t modifier = 0;  // Modify: the assignment operation, push bit clear
  std::unique_ptr<Variable> var;
  std::vector<ExprPtr> args;
  int stringIndex = 0;
  // Call: the method's index in its object's table; object is the child's
  // index in this object's table, -1 for this object itself.
  int method = 0;
  int object = -1;
  ExprPtr objectIndex;  // obj[index].method
  bool trap = false;    // \call: an abort stops here
  // Builtin: the bytes after the arguments as a statement and as a value;
  // empty where the form does not exist.
  std::vector<uint8_t> statementCode;
  std::vector<uint8_t> valueCode;
  ExprPtr cogStore;  // Builtin, coginit of a Spin method: the cog's store, between the two codes
  // Look: from 1 (lookup, lookdown) or 0 (the z forms), down: lookdown.
  uint32_t lookBase = 1;
  bool lookDown = false;
  std::vector<Match> items;
};

struct Stmt;

enum class StmtKind { Expression, If, Case, Repeat, Next, Quit, Return, Abort };

enum class RepeatKind { Forever, Count, PreWhile, PreUntil, PostWhile, PostUntil, From };

struct Branch {
  ExprPtr condition;  // null for else
  bool negate = false;  // ifnot, elseifnot
  std::vector<Stmt> body;
};

struct CaseItem {
  std::vector<Match> matches;  // empty for other
  std::vector<Stmt> body;
};

struct Stmt {
  StmtKind kind = StmtKind::Expression;
  int line = 0;
  ExprPtr expr;  // Expression; the value of Return and Abort (or null); Case's subject; Repeat's count or condition
  std::vector<Branch> branches;  // If
  std::vector<CaseItem> items;   // Case, other (if any) where it was written
  RepeatKind repeat = RepeatKind::Forever;
  std::unique_ptr<Variable> var;  // From
  ExprPtr from, to, step;
  std::vector<Stmt> body;
};

struct Method {
  bool pub = true;
  int parameters = 0;
  uint32_t localBytes = 0;  // the locals, beyond RESULT and the parameters
  std::vector<Stmt> body;
  std::vector<std::string> strings;  // string(...) contents, in order, without their zero
};

}  // namespace owlet::spin
