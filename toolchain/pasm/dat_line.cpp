// One line of a DAT block: [label] [condition] instruction operands [effects],
// or [label] directive values.

#include <string>

#include "toolchain/pasm/assembler.h"
#include "p8x32a/instruction_set.h"

namespace owlet::pasm {
namespace {

bool IsStatementWord(const std::string& upper) {
  return p8x32a::FindMnemonic(upper) || p8x32a::FindCondition(upper) >= 0 || IsDirective(upper);
}

// A word the assembler does not know takes the place of an instruction, so
// the addresses after it stay where the user expects them.
void Unknown(Assembler& a, const Token& word) {
  a.Error("unknown instruction '" + std::string(word.text) + "'");
  Align(a, 4);
  BindLabel(a, 4);
  Emit(a, 0, 4);
}

void Statement(Assembler& a, Cursor& cur, const Token* label, int cond) {
  if (cur.AtEnd()) {
    if (cond >= 0) a.Error("condition without an instruction");
    return;
  }
  const Token& word = cur.Take();
  if (word.kind != Tok::Name) {
    if (label && label->kind == Tok::Name) {  // "movv a, b": the label was the mnemonic
      a.label = {};
      Unknown(a, *label);
    } else {
      a.Error(word.kind == Tok::Invalid ? std::string(word.error)
                                        : "unexpected '" + std::string(word.text) + "'");
    }
    return;
  }
  std::string upper = Upper(word.text);
  if (const p8x32a::Mnemonic* m = p8x32a::FindMnemonic(upper)) {
    AssembleInstruction(a, cur, *m, cond < 0 ? 0b1111u : static_cast<uint32_t>(cond));
    return;
  }
  if (IsDirective(upper)) {
    if (cond >= 0) a.Error("a condition cannot go with '" + std::string(word.text) + "'");
    AssembleDirective(a, cur, upper);
    return;
  }
  // An indented first word is more likely a mistyped mnemonic than a label.
  if (label && label->kind == Tok::Name && label->column > 0) {
    a.label = {};
    Unknown(a, *label);
    return;
  }
  Unknown(a, word);
}

}  // namespace

void AssembleDatLine(Assembler& a, const SourceLine& line) {
  a.line = line.number;
  ListedLine listed{line.number, std::string(line.text), -1, static_cast<uint32_t>(a.hub), {}};
  a.listed = &listed;
  Cursor cur{line.tokens};
  cur.pos = line.first;
  const Token* label = nullptr;
  if (const Token* t = cur.Peek()) {
    if (t->kind == Tok::Local || (t->kind == Tok::Name && !IsStatementWord(Upper(t->text)))) {
      label = &cur.Take();
      a.label = {label, line.number};
    }
  }
  int cond = -1;
  if (const Token* t = cur.Peek(); t && t->kind == Tok::Name) {
    cond = p8x32a::FindCondition(Upper(t->text));
    if (cond >= 0) cur.Take();
  }
  Statement(a, cur, label, cond);
  if (a.label.name) DefineLabel(a, *a.label.name, line.number, a.size);  // alone, where it stands
  a.label = {};
  if (a.final) a.program.lines.push_back(std::move(listed));
  a.listed = nullptr;
}

}  // namespace owlet::pasm
