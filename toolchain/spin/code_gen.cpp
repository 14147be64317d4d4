#include "p8x32a/memory.h"
#include "toolchain/spin/code_gen.h"

#include "toolchain/spin/bytecode.h"

namespace owlet::spin {
namespace {

// A branch's offset: one byte for -64..63, else two (15 bits, high first).
constexpr int kShortLow = -64;
constexpr int kShortHigh = 63;
constexpr int kLongLow = -16384;
constexpr int kLongHigh = 16383;
// An offset from a base: one byte below $80, else two.
constexpr uint32_t kShortOffset = 0x80;
constexpr uint32_t kLongOffset = 0x8000;
constexpr uint32_t kCaseStackBytes = 8;   // a case keeps its end and its value on the stack

uint8_t SizeCode(int size) { return size == 1 ? 0 : size == 2 ? 1 : 2; }

uint8_t BaseCode(Base base) {
  switch (base) {
    case Base::Dat:
      return 1;
    case Base::Var:
      return 2;
    case Base::Local:
      return 3;
    default:
      return 0;
  }
}

bool IsIncrement(uint8_t modifier) { return modifier >= kPreIncrement && modifier < kMathAssign; }

// The size an increment masks its result to: a register's field by its
// bits, else the variable's size.
uint8_t IncrementSize(const Variable& v) {
  if (v.base == Base::Register || v.base == Base::Spr) return v.index ? 0 : 3;
  return static_cast<uint8_t>(SizeCode(v.size) + 1);
}

class Generator {
public:
  Generator(const Method& method, uint32_t start, const MethodLayout& before, MethodLayout& now)
      : method_(method), start_(start), before_(before), now_(now) {}

  std::vector<uint8_t> Run() {
    now_ = {};
    Statements(method_.body);
    out_.push_back(kReturn);
    now_.codeBytes = Here();
    for (const std::string& s : method_.strings) {
      out_.insert(out_.end(), s.begin(), s.end());
      out_.push_back(0);
    }
    return std::move(out_);
  }

private:
  struct Loop {
    int next;
    int quit;
    bool count;  // repeat N: its count is on the stack
    int cases;   // the cases around the loop
  };

  int Here() const { return static_cast<int>(out_.size()); }
  void Put(uint8_t b) { out_.push_back(b); }

  int NewLabel() {
    now_.labels.push_back(-1);
    return static_cast<int>(now_.labels.size()) - 1;
  }
  void Place(int label) { now_.labels[static_cast<size_t>(label)] = Here(); }
  // Where a label is: placed in this pass (behind here), else where the
  // pass before placed it, -1 in the first pass.
  int Placed(int label) const {
    const auto l = static_cast<size_t>(label);
    if (now_.labels[l] >= 0) return now_.labels[l];
    return l < before_.labels.size() ? before_.labels[l] : -1;
  }

  // A signed offset to a label from the end of the offset. As the
  // reference compiler does, a branch ahead takes two bytes at first and
  // one once the place the pass before found for its label is in reach of
  // one (-64..63 from the end of a one-byte offset); code only shrinks from
  // pass to pass, so a branch that took one byte keeps it.
  void Relative(int label, int line) {
    const size_t site = now_.shortOffsets.size();
    const bool wasShort = site < before_.shortOffsets.size() && before_.shortOffsets[site];
    const int target = Placed(label);
    const int shortOffset = target - (Here() + 1);
    const bool isShort = wasShort || (target >= 0 && shortOffset >= kShortLow && shortOffset <= kShortHigh);
    now_.shortOffsets.push_back(isShort);
    if (isShort) {
      Put(static_cast<uint8_t>(shortOffset & 0x7F));
      return;
    }
    const int offset = target - (Here() + 2);
    if (target >= 0 && (offset < kLongLow || offset > kLongHigh)) throw CodeError(line, "a branch reaches too far");
    Put(static_cast<uint8_t>(0x80 | ((offset >> 8) & 0x7F)));
    Put(static_cast<uint8_t>(offset & 0xFF));
  }

  void Jump(uint8_t op, int label, int line) {
    Put(op);
    Relative(label, line);
  }

  void Offset(uint32_t offset, int line) {
    if (offset >= kLongOffset) throw CodeError(line, "the object is too large");
    if (offset >= kShortOffset) Put(static_cast<uint8_t>(0x80 | offset >> 8));
    Put(static_cast<uint8_t>(offset));
  }

  void Constant(uint32_t value) { EncodeConstant(out_, value); }

  // A place in the method as an address from the object's start: the end
  // of a case or a lookup, a constant of one byte or two (never a mask).
  // Like a branch ahead it takes two bytes at first and one once the place
  // the pass before found is below $100 (so an end that is $100 with two
  // bytes keeps them, though it would be $FF with one).
  void Address(int label, int line) {
    const size_t site = now_.shortAddresses.size();
    const bool wasShort = site < before_.shortAddresses.size() && before_.shortAddresses[site];
    const int target = Placed(label);
    const uint32_t address = start_ + static_cast<uint32_t>(target < 0 ? 0 : target);
    if (target >= 0 && address >= kLongOffset) throw CodeError(line, "the object is too large");
    const bool isShort = wasShort || (target >= 0 && address < 0x100);
    now_.shortAddresses.push_back(isShort);
    if (isShort) {
      EncodeConstantBytes(out_, address);
      return;
    }
    Put(static_cast<uint8_t>(kConstantBytes + 1));
    Put(static_cast<uint8_t>(address >> 8));
    Put(static_cast<uint8_t>(address));
  }

  // A string's offset from pbase: always two bytes, as the compiler
  // patches it in once the method's strings are placed after its code.
  void StringOffset(uint32_t offset, int line) {
    if (offset >= kLongOffset) throw CodeError(line, "the object is too large");
    Put(static_cast<uint8_t>(0x80 | offset >> 8));
    Put(static_cast<uint8_t>(offset));
  }

  void VariableOp(const Variable& v, Access access, int line) {
    const auto op = static_cast<uint8_t>(access);
    switch (v.base) {
      case Base::Register:
        if (v.index) Value(*v.index);
        if (v.last) Value(*v.last);
        Put(v.last ? kRegisterRange : v.index ? kRegisterBit : kRegister);
        Put(static_cast<uint8_t>(0x80 | op << 5 | (v.offset & 0x1F)));
        return;
      case Base::Spr:
        Value(*v.index);
        Put(static_cast<uint8_t>(kSprOp | op));
        return;
      case Base::Memory:
        Value(*v.address);
        if (v.index) Value(*v.index);
        Put(static_cast<uint8_t>(kMemoryOp | SizeCode(v.size) << 5 | (v.index ? 0x10 : 0) | op));
        return;
      case Base::Local:
      case Base::Var:
      case Base::Dat:
        break;
    }
    // The first eight longs of the locals and of VAR have ops of one byte.
    if (v.base != Base::Dat && v.size == 4 && !v.index && v.offset < 8 * p8x32a::kLongBytes) {
      Put(static_cast<uint8_t>(kVariableOp | (v.base == Base::Local ? 0x20 : 0) | v.offset | op));
      return;
    }
    if (v.index) Value(*v.index);
    Put(static_cast<uint8_t>(kMemoryOp | SizeCode(v.size) << 5 | (v.index ? 0x10 : 0) | BaseCode(v.base) << 2 | op));
    Offset(v.offset, line);
  }

  void Call(const Expr& e, bool keep) {
    Put(static_cast<uint8_t>((e.trap ? kAnchorTrap : 0) | (keep ? kAnchor : kAnchorDrop)));
    for (const ExprPtr& a : e.args) Value(*a);
    if (e.object < 0) {
      Put(kCallMethod);
    } else {
      if (e.objectIndex) Value(*e.objectIndex);
      Put(e.objectIndex ? kCallChildIndexed : kCallChild);
      Put(static_cast<uint8_t>(e.object));
    }
    Put(static_cast<uint8_t>(e.method));
  }

  uint32_t StringAddress(int index) const {
    uint32_t at = start_ + static_cast<uint32_t>(before_.codeBytes);
    for (int i = 0; i < index; ++i) at += static_cast<uint32_t>(method_.strings[static_cast<size_t>(i)].size() + 1);
    return at;
  }

  void Matches(const std::vector<Match>& matches, uint8_t valueOp) {
    for (const Match& m : matches) {
      Value(*m.first);
      if (m.last) Value(*m.last);
      Put(static_cast<uint8_t>(valueOp + (m.last ? 2 : 0)));
    }
  }

  void Value(const Expr& e) {
    switch (e.kind) {
      case ExprKind::Constant:
        if (e.plainBytes) EncodeConstantBytes(out_, e.value);
        else Constant(e.value);
        return;
      case ExprKind::String:
        Put(kMemoryOp | 0 << 5 | 1 << 2 | static_cast<uint8_t>(Access::Address));
        StringOffset(StringAddress(e.stringIndex), e.line);
        return;
      case ExprKind::Read:
        VariableOp(*e.var, Access::Read, e.line);
        return;
      case ExprKind::Address:
        VariableOp(*e.var, Access::Address, e.line);
        return;
      case ExprKind::ObjectAddress:
        Value(*e.args[0]);
        out_.insert(out_.end(), std::begin(kObjectAddress), std::end(kObjectAddress));
        return;
      case ExprKind::Unary:
        Value(*e.args[0]);
        Put(static_cast<uint8_t>(kMathOp | static_cast<uint8_t>(e.op->math)));
        return;
      case ExprKind::Binary:
        Chain(e);
        return;
      case ExprKind::Assign:
      case ExprKind::MathAssign:
      case ExprKind::UnaryAssign:
      case ExprKind::Modify:
        Assignment(e, true);
        return;
      case ExprKind::Call:
        Call(e, true);
        return;
      case ExprKind::Builtin:
        for (const ExprPtr& a : e.args) Value(*a);
        out_.insert(out_.end(), e.valueCode.begin(), e.valueCode.end());
        return;
      case ExprKind::Look: {
        const int end = NewLabel();
        Constant(e.lookBase);
        Address(end, e.line);
        Value(*e.args[0]);
        Matches(e.items, static_cast<uint8_t>(kLookUpValue + (e.lookDown ? 1 : 0)));
        Put(kLookDone);
        Place(end);
        return;
      }
    }
  }

  // "a + b + c ...": the left operands of a chain lean left, as deep as the
  // chain is long, so its spine is walked in a loop; what stands right of
  // each operator is as deep as the brackets the parser allowed.
  void Chain(const Expr& e) {
    std::vector<const Expr*> spine;
    const Expr* left = &e;
    for (; left->kind == ExprKind::Binary; left = left->args[0].get()) spine.push_back(left);
    Value(*left);
    for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
      Value(*(*it)->args[1]);
      Put(static_cast<uint8_t>(kMathOp | static_cast<uint8_t>((*it)->op->math)));
    }
  }

  void Assignment(const Expr& e, bool keep) {
    const uint8_t kept = keep ? kKeepResult : 0;
    switch (e.kind) {
      case ExprKind::Assign:
        Value(*e.args[0]);
        if (!keep) {
          VariableOp(*e.var, Access::Write, e.line);
          return;
        }
        VariableOp(*e.var, Access::Assign, e.line);
        Put(kKeepResult | kWrite);
        return;
      case ExprKind::MathAssign:
        Value(*e.args[0]);
        VariableOp(*e.var, Access::Assign, e.line);
        Put(static_cast<uint8_t>(kept | kMathAssign | static_cast<uint8_t>(e.op->math)));
        return;
      case ExprKind::UnaryAssign:
        VariableOp(*e.var, Access::Assign, e.line);
        Put(static_cast<uint8_t>(kept | kMathAssign | static_cast<uint8_t>(e.op->math)));
        return;
      default: {  // Modify
        VariableOp(*e.var, Access::Assign, e.line);
        const uint8_t size = IsIncrement(e.modifier) ? static_cast<uint8_t>(IncrementSize(*e.var) << 1) : 0;
        Put(static_cast<uint8_t>(kept | e.modifier | size));
      }
    }
  }

  void ExpressionStatement(const Expr& e) {
    if (e.kind == ExprKind::Call) {
      Call(e, false);
    } else if (e.kind == ExprKind::Builtin) {
      for (const ExprPtr& a : e.args) Value(*a);
      if (e.cogStore) {
        Put(e.statementCode.front());
        Assignment(*e.cogStore, false);
        Put(e.statementCode.back());
        return;
      }
      out_.insert(out_.end(), e.statementCode.begin(), e.statementCode.end());
    } else {
      Assignment(e, false);
    }
  }

  void Statements(const std::vector<Stmt>& block) {
    for (const Stmt& s : block) Statement(s);
  }

  void Statement(const Stmt& s) {
    switch (s.kind) {
      case StmtKind::Expression:
        ExpressionStatement(*s.expr);
        return;
      case StmtKind::If:
        If(s);
        return;
      case StmtKind::Case:
        Case(s);
        return;
      case StmtKind::Repeat:
        Repeat(s);
        return;
      case StmtKind::Next:
      case StmtKind::Quit:
        LoopExit(s);
        return;
      case StmtKind::Return:
      case StmtKind::Abort: {
        const bool isReturn = s.kind == StmtKind::Return;
        if (s.expr) Value(*s.expr);
        Put(isReturn ? (s.expr ? kReturnValue : kReturn) : (s.expr ? kAbortValue : kAbort));
        return;
      }
    }
  }

  void If(const Stmt& s) {
    const int end = NewLabel();
    for (size_t b = 0; b < s.branches.size(); ++b) {
      const Branch& branch = s.branches[b];
      const bool last = b + 1 == s.branches.size();
      const int next = last ? end : NewLabel();
      if (branch.condition) {
        Value(*branch.condition);
        Jump(branch.negate ? kJumpIfNotZero : kJumpIfZero, next, s.line);
      }
      Statements(branch.body);
      if (!last) {
        Jump(kJump, end, s.line);
        Place(next);
      }
    }
    Place(end);
  }

  // The end's address and the value stay on the stack while the values
  // are tried; each branch's code, other's first, ends in casedone, which
  // takes them off and goes to the end.
  void Case(const Stmt& s) {
    const int end = NewLabel();
    Address(end, s.line);
    Value(*s.expr);
    std::vector<int> branches;
    const CaseItem* other = nullptr;
    for (const CaseItem& item : s.items) {
      if (item.matches.empty()) {
        other = &item;
        continue;
      }
      const int branch = NewLabel();
      branches.push_back(branch);
      for (const Match& m : item.matches) {
        Value(*m.first);
        if (m.last) Value(*m.last);
        Jump(m.last ? kCaseRange : kCaseValue, branch, s.line);
      }
    }
    ++cases_;
    if (other) Statements(other->body);
    Put(kCaseDone);
    size_t b = 0;
    for (const CaseItem& item : s.items) {
      if (item.matches.empty()) continue;
      Place(branches[b++]);
      Statements(item.body);
      Put(kCaseDone);
    }
    --cases_;
    Place(end);
  }

  void Repeat(const Stmt& s) {
    const int top = NewLabel();
    const int next = NewLabel();
    const int quit = NewLabel();
    const bool count = s.repeat == RepeatKind::Count;
    switch (s.repeat) {
      case RepeatKind::Count:
        Value(*s.expr);
        Jump(kJumpIfZeroElsePush, quit, s.line);
        break;
      case RepeatKind::From:
        Value(*s.from);
        VariableOp(*s.var, Access::Write, s.line);
        break;
      default:
        break;
    }
    Place(top);
    if (s.repeat == RepeatKind::Forever) Place(next);
    const bool pre = s.repeat == RepeatKind::PreWhile || s.repeat == RepeatKind::PreUntil;
    if (pre) {
      Place(next);
      Value(*s.expr);
      Jump(s.repeat == RepeatKind::PreWhile ? kJumpIfZero : kJumpIfNotZero, quit, s.line);
    }
    loops_.push_back({next, quit, count, cases_});
    Statements(s.body);
    loops_.pop_back();
    if (!pre && s.repeat != RepeatKind::Forever) Place(next);
    switch (s.repeat) {
      case RepeatKind::Forever:
      case RepeatKind::PreWhile:
      case RepeatKind::PreUntil:
        Jump(kJump, top, s.line);
        break;
      case RepeatKind::Count:
        Jump(kDecrementJumpNotZero, top, s.line);
        break;
      case RepeatKind::PostWhile:
      case RepeatKind::PostUntil:
        Value(*s.expr);
        Jump(s.repeat == RepeatKind::PostWhile ? kJumpIfNotZero : kJumpIfZero, top, s.line);
        break;
      case RepeatKind::From:
        if (s.step) Value(*s.step);
        Value(*s.from);
        Value(*s.to);
        VariableOp(*s.var, Access::Assign, s.line);
        Put(s.step ? kRepeatLoopStep : kRepeatLoop);
        Relative(top, s.line);
        break;
    }
    Place(quit);
  }

  // next and quit leave the cases they are in, with what those keep on the
  // stack taken off first. quit leaves a repeat N by a jump if not zero,
  // which takes the count (never zero inside the loop) off as it jumps.
  void LoopExit(const Stmt& s) {
    const Loop& loop = loops_.back();
    const bool quit = s.kind == StmtKind::Quit;
    const auto bytes = static_cast<uint32_t>(cases_ - loop.cases) * kCaseStackBytes;
    if (bytes > 0) {
      Constant(bytes);
      Put(kPop);
    }
    Jump(quit && loop.count ? kJumpIfNotZero : kJump, quit ? loop.quit : loop.next, s.line);
  }

  const Method& method_;
  uint32_t start_;
  const MethodLayout& before_;
  MethodLayout& now_;
  std::vector<uint8_t> out_;
  std::vector<Loop> loops_;
  int cases_ = 0;
};

}  // namespace

std::vector<uint8_t> GenerateMethod(const Method& method, uint32_t start, const MethodLayout& before,
                                    MethodLayout& now) {
  return Generator(method, start, before, now).Run();
}

}  // namespace owlet::spin
