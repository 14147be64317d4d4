/*
 * Resolves names to values through one symbol table that the assembler's passes share, and enters
 * labels and constants into it. A name nobody has defined yet is pending until the final pass,
 * where it becomes an error. Each label carries the pass that last placed it, which separates a
 * current address from one left by the pass before. Labels must be defined in source order,
 * because a non-local one sets the scope from which the keys of local names are built.
 */
#include <string>

#include "toolchain/pasm/assembler.h"

namespace owlet::pasm {

// With report off the message is dropped, so callers must signal failure through their own result
// as well.
void Assembler::Error(int atLine, std::string message) {
  if (report) program.errors.push_back({{}, atLine, std::move(message)});
}

// With scope MAIN, ":loop" becomes "MAIN:LOOP", so the same local name can recur under another
// label.
std::string LocalKey(const Assembler& a, std::string_view localText) {
  return a.scope + Upper(localText);  // the text keeps its ':', so no clash with names
}

namespace {

// A name no symbol has: 0 while a later pass may still define it.
Lookup NotDefined(bool final, std::string_view shown, Value& value, std::string& error) {
  value = {};
  if (!final) return Lookup::Pending;
  error = "undefined symbol '" + std::string(shown) + "'";
  return Lookup::Failed;
}

}  // namespace

// With layout set, a label not yet placed in this pass gives Pending, yet value already holds its
// address from the earlier pass.
Lookup FindDatSymbol(Assembler& a, const std::string& key, std::string_view shown, bool layout,
                     Value& value, std::string& error) {
  auto it = a.symbols.find(key);
  if (it != a.symbols.end()) {
    const Symbol& s = it->second;
    value = s.value;
    if (s.kind == SymbolKind::Foreign) {
      error = s.foreign;
      return Lookup::Foreign;
    }
    if (s.notLong && a.final) {
      error = "the cog address of '" + std::string(shown) + "' is not long-aligned (it follows bytes or words)";
      return Lookup::Failed;
    }
    bool placed = s.kind == SymbolKind::Constant || s.pass == a.pass;
    return placed || !layout ? Lookup::Found : Lookup::Pending;
  }
  if (FindPredefined(key, value)) return Lookup::Found;
  return NotDefined(a.final, shown, value, error);
}

Lookup FindConstant(const Assembler& a, const Token& name, bool final, Value& value, std::string& error) {
  if (name.kind == Tok::Local) {
    error = "a local label cannot be used in a constant";
    return Lookup::Failed;
  }
  std::string key = Upper(name.text);
  auto it = a.symbols.find(key);
  if (it != a.symbols.end()) {
    value = it->second.value;
    if (it->second.kind != SymbolKind::Foreign) return Lookup::Found;
    error = it->second.foreign;
    return Lookup::Foreign;
  }
  if (FindPredefined(key, value)) return Lookup::Found;
  return NotDefined(final, name.text, value, error);
}

namespace {

// "@name": the label's offset from the start of the object; Spin code adds
// the object's own address at run time.
Lookup FindHubAddress(Assembler& a, const Token& name, bool layout, Value& value, std::string& error) {
  std::string key = name.kind == Tok::Local ? LocalKey(a, name.text) : Upper(name.text);
  auto it = a.symbols.find(key);
  if (it == a.symbols.end()) {
    // Looked up only to choose the message: a predefined name exists but has no place in the DAT.
    Value unused;
    if (FindPredefined(key, unused)) {
      error = "'@' needs a DAT label, not '" + std::string(name.text) + "'";
      return Lookup::Failed;
    }
    return NotDefined(a.final, name.text, value, error);
  }
  const Symbol& s = it->second;
  if (s.kind != SymbolKind::Label) {
    error = "'@' needs a DAT label, not the constant '" + std::string(name.text) + "'";
    return Lookup::Failed;
  }
  if (a.datStart < 0) {
    error = "'@" + std::string(name.text) + "' " + a.datUnknown;
    return Lookup::Failed;
  }
  // With datStart 16, a label at hub offset 8 gives 24.
  value = {static_cast<uint32_t>(a.datStart + s.hub), false};
  return s.pass == a.pass || !layout ? Lookup::Found : Lookup::Pending;
}

}  // namespace

void DefineLabel(Assembler& a, const Token& name, int atLine, int size) {
  bool local = name.kind == Tok::Local;
  std::string key = local ? LocalKey(a, name.text) : Upper(name.text);
  // The scope moves before the checks below, so locals after a refused label are still keyed under
  // it and not under the label before.
  if (!local) a.scope = key;
  if (!local && IsReserved(key)) {
    a.Error(atLine, "'" + std::string(name.text) + "' is a reserved word");
    return;
  }
  Value address{static_cast<uint32_t>(a.cogBytes / 4), false};
  auto [it, inserted] = a.symbols.try_emplace(key);
  Symbol& s = it->second;
  // A label left by an earlier pass is simply overwritten; one already placed in this pass, or a
  // constant of that name, is a duplicate.
  if (!inserted && (s.kind != SymbolKind::Label || s.pass == a.pass)) {
    a.Error(atLine, "duplicate symbol '" + std::string(name.text) + "'");
    return;
  }
  // At cogBytes 6 the address is 6 / 4 = 1 and the remainder 2 marks the label as not
  // long-aligned.
  s = {address, SymbolKind::Label, atLine, name.column, a.pass, static_cast<uint32_t>(a.hub), {}, size,
       a.cogBytes % 4 != 0};
}

// True only when the name is newly entered; false covers both a reported error and a harmless
// repeat.
bool DefineConstant(Assembler& a, const Token& name, const ConstantDefinition& d) {
  std::string key = Upper(name.text);
  if (IsReserved(key)) {
    a.Error(d.line, "'" + std::string(name.text) + "' is a reserved word");
    return false;
  }
  SymbolKind kind = d.foreign.empty() ? SymbolKind::Constant : SymbolKind::Foreign;
  auto [it, inserted] = a.symbols.try_emplace(key, Symbol{d.value, kind, d.line, name.column, 0, 0, d.foreign});
  Symbol& s = it->second;
  if (inserted) {
    s.firstItem = d.first ? d.item : -1;
    return true;
  }
  // With firstItem 3, a definition from item 5 is a duplicate even if its value is equal; item 3
  // again passes when kind, bits and foreign text match.
  const bool bothFirst = s.firstItem >= 0 && s.firstItem < d.item;
  const bool same = s.kind == kind && s.value.bits == d.value.bits && s.foreign == d.foreign;
  if (s.kind == SymbolKind::Label || bothFirst || !same) {
    a.Error(d.line, "duplicate symbol '" + std::string(name.text) + "'");
    return false;
  }
  if (d.first && (s.firstItem < 0 || d.item < s.firstItem)) s.firstItem = d.item;
  return false;
}

bool EvaluateDat(Assembler& a, Cursor& cursor, bool layout, EvalResult& result) {
  EvalContext context;
  context.here = a.cogBytes / 4;
  context.find = [&a, layout](const Token& t, Value& v, std::string& error) {
    std::string key = t.kind == Tok::Local ? LocalKey(a, t.text) : Upper(t.text);
    return FindDatSymbol(a, key, t.text, layout, v, error);
  };
  context.hubAddress = [&a, layout](const Token& t, Value& v, std::string& error) {
    return FindHubAddress(a, t, layout, v, error);
  };
  context.objectConstant = a.objects;
  result = Evaluate(cursor, context);
  if (!result.ok) a.Error(result.error);
  return result.ok;
}

bool EvaluateLayout(Assembler& a, Cursor& cursor, EvalResult& result) {
  // Taken before evaluation moves the cursor, as this token identifies the expression from pass to
  // pass.
  const Token* first = cursor.Peek();
  bool ok = EvaluateDat(a, cursor, true, result);
  if (!ok || !result.pending) return ok;
  int64_t value = Signed(result.value.bits);
  a.layout[first] = value;
  auto before = a.previousLayout.find(first);
  // A pending value that is new or differs from the previous pass, say 6 after 4, leaves the
  // layout unsettled; in the final pass that is an error.
  if (before == a.previousLayout.end() || before->second != value) {
    a.layoutSettled = false;
    if (a.final) {
      a.Error("'" + result.pendingName + "' must be defined before it is used here");
      return false;
    }
  }
  return ok;
}

}  // namespace owlet::pasm
