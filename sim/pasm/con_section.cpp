// CON blocks: "name = expr", enumerations "#start, a, b[2], c", several to a
// line. A constant may use one defined further down, so the blocks are walked
// again while a walk still defines something new; the last walk reports.

#include <string>

#include "sim/pasm/assembler.h"
#include "sim/pasm/names.h"

namespace owlet::pasm {
namespace {

// State of one walk. The counter is not reset between lines, so an enumeration runs on into the
// CON lines and blocks that follow until a '#' sets it anew; a new walk needs a fresh Walk.
struct Walk {
  Assembler& a;
  bool final;
  int defined = 0;  // new constants this walk
  Value counter;    // the enumeration's next value
  bool counterKnown = true;

  EvalResult Eval(Cursor& cur, int line) {
    EvalContext context;
    // A symbol of the source is looked up before a predefined one. Until the final walk an unknown
    // name may still be defined further down, so it is pending rather than an error.
    context.find = [this](const Token& t, Value& v, std::string& error) {
      if (t.kind == Tok::Local) {
        error = "a local label cannot be used in a constant";
        return Lookup::Failed;
      }
      std::string key = Upper(t.text);
      auto it = a.symbols.find(key);
      if (it != a.symbols.end()) {
        v = it->second.value;
        return Lookup::Found;
      }
      if (FindPredefined(key, v)) return Lookup::Found;
      if (!final) return Lookup::Pending;
      error = "undefined symbol '" + std::string(t.text) + "'";
      return Lookup::Failed;
    };
    EvalResult r = Evaluate(cur, context);
    if (!r.ok) a.Error(line, r.error);
    return r;
  }

  // The position tells a constant met again in a later walk from a second definition of its name.
  // The first is skipped here and DefineConstant refuses the second, so neither counts as new and
  // the walks come to an end.
  void Define(const Token& name, Value value, int line) {
    auto it = a.symbols.find(Upper(name.text));
    bool known = it != a.symbols.end() && it->second.line == line && it->second.column == name.column;
    if (known) return;
    if (DefineConstant(a, name, value, line)) ++defined;
  }

  // One item of a CON line; false when the rest of the line is not worth reading.
  bool Item(Cursor& cur, int line) {
    const Token& t = cur.Take();
    if (t.Is("#")) {
      EvalResult r = Eval(cur, line);
      counter = r.value;
      counterKnown = r.ok && !r.pending;
      return r.ok;
    }
    if (t.kind != Tok::Name) {
      a.Error(line, t.kind == Tok::Invalid ? std::string(t.error)
                                           : "unexpected '" + std::string(t.text) + "' in CON");
      return false;
    }
    if (cur.PeekOp("=")) {
      cur.Take();
      EvalResult r = Eval(cur, line);
      if (r.ok && !r.pending) Define(t, r.value, line);
      return r.ok;
    }
    Value step{1, false};
    bool stepKnown = true;
    if (cur.PeekOp("[")) {
      cur.Take();
      EvalResult r = Eval(cur, line);
      if (!r.ok) return false;
      if (!cur.PeekOp("]")) {
        a.Error(line, "missing ']'");
        return false;
      }
      cur.Take();
      step = r.value;
      stepKnown = !r.pending;
    }
    // The name takes the counter before the step is added: "#4, a, b[2], c" gives a = 4, b = 5 and
    // c = 7. An unknown step still lets this name be defined, but not the ones after it.
    if (counterKnown) Define(t, counter, line);
    counter.bits += step.bits;
    counterKnown = counterKnown && stepKnown;
    return true;
  }

  void Line(const SourceLine& line) {
    Cursor cur{line.tokens};
    cur.pos = line.first;
    while (!cur.AtEnd()) {
      if (!Item(cur, line.number)) return;
      if (cur.AtEnd()) return;
      if (!cur.PeekOp(",")) {
        const Token& t = *cur.Peek();
        a.Error(line.number, t.kind == Tok::Invalid ? std::string(t.error)
                                                    : "unexpected '" + std::string(t.text) + "' in CON");
        return;
      }
      cur.Take();
      if (cur.AtEnd()) a.Error(line.number, "missing item after ','");
    }
  }
};

int64_t Constant(const Assembler& a, const char* name, bool& found) {
  auto it = a.symbols.find(name);
  found = it != a.symbols.end() && it->second.kind == SymbolKind::Constant;
  return found ? static_cast<int64_t>(it->second.value.bits) : 0;
}

}  // namespace

void AssembleConstants(Assembler& a) {
  for (;;) {
    a.report = false;
    Walk walk{a, false, 0, {}, true};
    for (const SourceLine& line : a.lines)
      if (line.section == Section::Con) walk.Line(line);
    // With "a = b" above "b = 3", the first walk defines b, the second a and the third nothing,
    // which ends the loop.
    if (walk.defined == 0) break;
  }
  a.report = true;
  Walk last{a, true, 0, {}, true};
  for (const SourceLine& line : a.lines)
    if (line.section == Section::Con) last.Line(line);
  a.report = false;
}

// An explicit _CLKFREQ wins over the clock mode; without it, 0 means the constants settle no
// frequency.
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
  // The lowest multiplier bit set decides: mode 0x408 has 0x400 set, which is 0x040 << 4, so an
  // _XINFREQ of 5_000_000 gives 80_000_000. With none set the input frequency is returned as it
  // is.
  for (int shift = 0; shift < 5; ++shift)
    if (mode & (0x040 << shift)) return xin << shift;
  return xin;
}

}  // namespace owlet::pasm
