/*
 * Keeps the one table that CON constants and DAT labels share, so a label cannot reuse a
 * constant's name. Constants go in before the DAT passes and stay; a label is placed again in each
 * pass and stamped with the pass number. EvaluateDat turns a token into a key, and FindDatSymbol
 * reads the stamp to tell an address of this pass from one left by an earlier pass.
 */
#include <string>

#include "sim/pasm/assembler.h"
#include "sim/pasm/names.h"

namespace owlet::pasm {

void Assembler::Error(int atLine, std::string message) {
  if (report) program.errors.push_back({atLine, std::move(message)});
}

// In the scope of loop, ":wait" becomes "LOOP:WAIT", so the same local name can be used again
// under another label.
std::string LocalKey(const Assembler& a, std::string_view localText) {
  return a.scope + Upper(localText);  // the text keeps its ':', so no clash with names
}

Lookup FindDatSymbol(Assembler& a, const std::string& key, std::string_view shown, bool layout,
                     Value& value, std::string& error) {
  auto it = a.symbols.find(key);
  if (it != a.symbols.end()) {
    const Symbol& s = it->second;
    bool placed = s.kind == SymbolKind::Constant || s.pass == a.pass;
    if (layout && !placed) {
      error = "'" + std::string(shown) + "' must be defined before it is used here";
      return Lookup::Failed;
    }
    value = s.value;
    // From the second pass on, a label further down answers with the address an earlier pass gave
    // it.
    return placed || a.pass > 1 ? Lookup::Found : Lookup::Pending;
  }
  if (FindPredefined(key, value)) return Lookup::Found;
  if (a.pass == 1 && !layout) return Lookup::Pending;
  error = "undefined symbol '" + std::string(shown) + "'";
  return Lookup::Failed;
}

void DefineLabel(Assembler& a, const Token& name, int atLine) {
  bool local = name.kind == Tok::Local;
  std::string key = local ? LocalKey(a, name.text) : Upper(name.text);
  // Set before the checks, so the local labels below belong to this name even when it is refused.
  if (!local) a.scope = key;
  if (!local && IsReserved(key)) {
    a.Error(atLine, "'" + std::string(name.text) + "' is a reserved word");
    return;
  }
  Value address{static_cast<uint32_t>(a.cogBytes / 4), false};
  auto [it, inserted] = a.symbols.try_emplace(key);
  Symbol& s = it->second;
  // An older stamp means the label was met in an earlier pass and its address is simply replaced;
  // this pass's stamp means a second definition.
  if (!inserted && (s.kind == SymbolKind::Constant || s.pass == a.pass)) {
    a.Error(atLine, "duplicate symbol '" + std::string(name.text) + "'");
    return;
  }
  s = {address, SymbolKind::Label, atLine, name.column, a.pass};
}

bool DefineConstant(Assembler& a, const Token& name, Value value, int atLine) {
  std::string key = Upper(name.text);
  if (IsReserved(key)) {
    a.Error(atLine, "'" + std::string(name.text) + "' is a reserved word");
    return false;
  }
  auto [it, inserted] = a.symbols.try_emplace(key, Symbol{value, SymbolKind::Constant, atLine, name.column, 0});
  const Symbol& s = it->second;
  if (!inserted && (s.line != atLine || s.column != name.column))
    a.Error(atLine, "duplicate symbol '" + std::string(name.text) + "'");
  return inserted;
}

bool EvaluateDat(Assembler& a, Cursor& cursor, bool layout, EvalResult& result) {
  EvalContext context;
  context.here = a.cogBytes / 4;
  context.find = [&a, layout](const Token& t, Value& v, std::string& error) {
    std::string key = t.kind == Tok::Local ? LocalKey(a, t.text) : Upper(t.text);
    return FindDatSymbol(a, key, t.text, layout, v, error);
  };
  result = Evaluate(cursor, context);
  if (!result.ok) a.Error(result.error);
  if (result.pending) result.value = {};
  return result.ok;
}

}  // namespace owlet::pasm
