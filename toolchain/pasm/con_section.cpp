// CON blocks: "name = expr", enumerations "#start, a, b[2], c", several to a
// line. A constant may use one defined further down. Each item is read once;
// one that names a constant not known yet waits for that name and is taken
// up again when it is defined, so the cost grows with the number of items,
// in whatever order they are written. What still waits at the end names
// something that is never defined.

#include <string>
#include <unordered_map>
#include <vector>

#include "toolchain/pasm/assembler.h"

namespace owlet::pasm {
namespace {

enum class ItemKind { Assign, Start, Enumerated };

// One item of a CON line; its expression is read again from where it starts.
struct Item {
  ItemKind kind;
  const Token* name;  // Assign, Enumerated
  const SourceLine* line;
  size_t expr;        // first token of the value, start or step; kNone for a step of 1
};

constexpr size_t kNone = static_cast<size_t>(-1);

class Constants {
 public:
  explicit Constants(Assembler& a) : a_(a) {}

  void Read() {
    for (const SourceLine& line : a_.lines)
      if (line.section == Section::Con) ReadLine(line);
    waitingOn_.resize(items_.size());
  }

  // First every item in source order, then whatever a new constant wakes.
  void Resolve() {
    sweep_ = true;
    for (size_t i = 0; i < items_.size(); ++i) {
      if (items_[i].kind == ItemKind::Assign) TryAssign(i);
      else if (chainWaitingOn_.empty()) RunEnumeration(chainIndex_[i] + 1);
    }
    sweep_ = false;
    for (size_t head = 0; head < ready_.size(); ++head) {
      size_t task = ready_[head];
      if (task != kEnumeration) TryAssign(task);
      else if (chainWaitingOn_.empty()) RunEnumeration(chain_.size());  // not stopped again since
    }
    for (size_t i = 0; i < items_.size(); ++i)
      if (!waitingOn_[i].empty()) Undefined(items_[i], waitingOn_[i]);
    if (!chainWaitingOn_.empty()) Undefined(items_[chain_[next_]], chainWaitingOn_);
  }

 private:
  static constexpr size_t kEnumeration = kNone;  // the task of the enumeration

  EvalResult Eval(Cursor& cur, int line) {
    EvalContext context;
    context.find = [this](const Token& t, Value& v, std::string& error) {
      const Lookup found = FindConstant(a_, t, false, v, error);
      auto it = a_.symbols.find(Upper(t.text));
      if (found != Lookup::Found || (it != a_.symbols.end() && it->second.firstItem < 0)) late_ = true;
      return found;
    };
    context.foreign = true;
    context.objectConstant = a_.objects;
    EvalResult r = Evaluate(cur, context);
    if (!r.ok) a_.Error(line, r.error);
    return r;
  }

  EvalResult EvalItem(const Item& item) {
    Cursor cur{item.line->tokens};
    cur.pos = item.expr;
    late_ = false;
    return Eval(cur, item.line->number);
  }

  // Whether the value just computed could be had at the item's turn from
  // the items before it alone, without another object's constant: the
  // reference compiler's first reading of CON.
  bool AtItsTurn(const EvalResult& r) const { return sweep_ && !late_ && !r.objectConstant && r.foreign.empty(); }

  void Wait(size_t task, const std::string& name) {
    waiting_[Upper(name)].push_back(task);
    (task == kEnumeration ? chainWaitingOn_ : waitingOn_[task]) = name;
  }

  void Define(const Token& name, const ConstantDefinition& d) {
    if (!DefineConstant(a_, name, d)) return;
    auto it = waiting_.find(Upper(name.text));
    if (it == waiting_.end()) return;
    for (size_t task : it->second) {
      (task == kEnumeration ? chainWaitingOn_ : waitingOn_[task]).clear();
      ready_.push_back(task);
    }
    waiting_.erase(it);
  }

  void TryAssign(size_t index) {
    const Item& item = items_[index];
    EvalResult r = EvalItem(item);
    if (!r.ok) return;
    if (r.pending) Wait(index, r.pendingName);
    else Define(*item.name, {r.value, r.foreign, item.line->number, static_cast<int64_t>(index), AtItsTurn(r)});
  }

  // The enumeration's items in order up to limit, each counting on the one
  // before; it stops at a value not known yet and goes on when that is
  // defined.
  void RunEnumeration(size_t limit) {
    for (; next_ < limit; ++next_) {
      const Item& item = items_[chain_[next_]];
      Value value{1, false};
      std::string foreign;
      bool atItsTurn = sweep_;
      if (item.expr != kNone) {
        EvalResult r = EvalItem(item);
        if (r.pending) {
          Wait(kEnumeration, r.pendingName);
          return;
        }
        if (!r.ok) continue;
        value = r.value;
        foreign = r.foreign;
        atItsTurn = AtItsTurn(r);
      }
      if (item.kind == ItemKind::Start) {
        counter_ = value;
        counterForeign_ = foreign;
        counterAtItsTurn_ = atItsTurn;
      } else {
        Define(*item.name, {counter_, counterForeign_, item.line->number, static_cast<int64_t>(chain_[next_]),
                            counterAtItsTurn_ && sweep_});
        counter_.bits += value.bits;
        if (counterForeign_.empty()) counterForeign_ = foreign;
        counterAtItsTurn_ = counterAtItsTurn_ && atItsTurn;
      }
    }
  }

  void Undefined(const Item& item, const std::string& name) {
    a_.Error(item.line->number, "undefined symbol '" + name + "'");
  }

  // Reads an expression for its extent and its errors; its value comes
  // when the item's turn comes.
  bool Skim(Cursor& cur, int line) { return Eval(cur, line).ok; }

  // One item of a CON line; false when the rest of the line is not worth reading.
  bool ReadItem(Cursor& cur, const SourceLine& line) {
    const Token& t = cur.Take();
    if (t.Is("#")) {
      size_t expr = cur.pos;
      if (!Skim(cur, line.number)) return false;
      Chain({ItemKind::Start, nullptr, &line, expr});
      return true;
    }
    if (t.kind != Tok::Name) {
      a_.Error(line.number, t.kind == Tok::Invalid ? std::string(t.error)
                                                   : "unexpected '" + std::string(t.text) + "' in CON");
      return false;
    }
    if (cur.PeekOp("=")) {
      cur.Take();
      size_t expr = cur.pos;
      if (!Skim(cur, line.number)) return false;
      items_.push_back({ItemKind::Assign, &t, &line, expr});
      chainIndex_.push_back(kNone);
      return true;
    }
    size_t expr = kNone;
    if (cur.PeekOp("[")) {
      cur.Take();
      expr = cur.pos;
      if (!Skim(cur, line.number)) return false;
      if (!cur.PeekOp("]")) {
        a_.Error(line.number, "missing ']'");
        return false;
      }
      cur.Take();
    }
    Chain({ItemKind::Enumerated, &t, &line, expr});
    return true;
  }

  void Chain(const Item& item) {
    chainIndex_.push_back(chain_.size());
    chain_.push_back(items_.size());
    items_.push_back(item);
  }

  void ReadLine(const SourceLine& line) {
    Cursor cur{line.tokens};
    cur.pos = line.first;
    while (!cur.AtEnd()) {
      if (!ReadItem(cur, line)) return;
      if (cur.AtEnd()) return;
      if (!cur.PeekOp(",")) {
        const Token& t = *cur.Peek();
        a_.Error(line.number, t.kind == Tok::Invalid ? std::string(t.error)
                                                     : "unexpected '" + std::string(t.text) + "' in CON");
        return;
      }
      cur.Take();
      if (cur.AtEnd()) a_.Error(line.number, "missing item after ','");
    }
  }

  Assembler& a_;
  std::vector<Item> items_;        // every item, in source order
  std::vector<size_t> chainIndex_; // per item: its place in chain_, kNone for an assignment
  std::vector<size_t> chain_;      // the enumeration's items, in source order
  size_t next_ = 0;                // the next of them to define
  Value counter_;
  std::string counterForeign_;  // the other object's constant the counter needs
  bool counterAtItsTurn_ = true;
  bool sweep_ = false;  // the first reading, in source order
  bool late_ = false;   // the value being read needs a name not had at the item's turn
  std::vector<size_t> ready_;      // woken tasks, in the order they woke
  std::unordered_map<std::string, std::vector<size_t>> waiting_;  // by the name they wait for
  std::vector<std::string> waitingOn_;  // per item: the name it waits for, empty when none
  std::string chainWaitingOn_;
};

int64_t Constant(const Assembler& a, const char* name, bool& found) {
  auto it = a.symbols.find(name);
  found = it != a.symbols.end() && it->second.kind == SymbolKind::Constant;
  return found ? static_cast<int64_t>(it->second.value.bits) : 0;
}

}  // namespace

void AssembleConstants(Assembler& a) {
  a.report = true;
  Constants constants(a);
  constants.Read();
  constants.Resolve();
  a.report = false;
}

int64_t ClockMode(const Assembler& a) {
  bool found = false;
  int64_t mode = Constant(a, "_CLKMODE", found);
  return found ? mode : -1;
}

int64_t ClockHz(const Assembler& a) {
  bool found = false;
  int64_t clkfreq = Constant(a, "_CLKFREQ", found);
  if (found) return clkfreq;
  int64_t mode = Constant(a, "_CLKMODE", found);
  if (!found) return 0;
  if (mode & 0x001) return 12'000'000;  // RCFAST
  if (mode & 0x002) return 20'000;      // RCSLOW
  int64_t xin = Constant(a, "_XINFREQ", found);
  if (!found || (mode & 0x03C) == 0) return 0;
  for (int shift = 0; shift < 5; ++shift)
    if (mode & (0x040 << shift)) return xin << shift;
  return xin;
}

}  // namespace owlet::pasm
