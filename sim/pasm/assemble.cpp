// The driver: lines and sections, the CON walk, then two passes over the DAT
// blocks (the first places the labels, the second emits).

#include <algorithm>

#include "sim/pasm/assembler.h"
#include "sim/pasm/names.h"

namespace owlet::pasm {
namespace {

bool SectionOf(const Token& t, Section& section) {
  if (t.kind != Tok::Name) return false;
  std::string u = Upper(t.text);
  if (u == "CON") section = Section::Con;
  else if (u == "VAR") section = Section::Var;
  else if (u == "OBJ") section = Section::Obj;
  else if (u == "PUB") section = Section::Pub;
  else if (u == "PRI") section = Section::Pri;
  else if (u == "DAT") section = Section::Dat;
  else return false;
  return true;
}

void ReadLines(Assembler& a, std::string_view source) {
  LexState lex;
  Section section = Section::Con;  // a Spin file starts in CON
  size_t pos = 0;
  int number = 0;
  while (pos < source.size()) {
    size_t end = source.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = source.size();
    SourceLine line;
    line.number = ++number;
    line.text = source.substr(pos, end - pos);
    line.tokens = TokenizeLine(line.text, line.number, lex);
    if (!line.tokens.empty() && SectionOf(line.tokens[0], section)) line.first = 1;
    line.section = section;
    a.lines.push_back(std::move(line));
    pos = end;
    if (pos < source.size() && source[pos] == '\r') ++pos;
    if (pos < source.size() && source[pos] == '\n' && (pos == end || source[end] == '\r')) ++pos;
  }
  if (lex.depth > 0 || lex.doc) {
    a.report = true;
    a.Error(lex.openedLine, "unterminated block comment");
    a.report = false;
  }
}

void AssembleDat(Assembler& a, int pass) {
  a.pass = pass;
  a.report = pass == 2;
  a.hub = 0;
  a.cogBytes = 0;
  a.seenOrg = false;
  a.hubFull = false;
  a.scope.clear();
  a.pendingLabels.clear();
  for (const SourceLine& line : a.lines)
    if (line.section == Section::Dat) AssembleDatLine(a, line);
  BindLabel(a);  // labels at the very end name the address after everything
  a.report = false;
}

}  // namespace

Program Assemble(std::string_view source) {
  Program program;
  Assembler a(program);
  ReadLines(a, source);
  AssembleConstants(a);
  AssembleDat(a, 1);
  AssembleDat(a, 2);
  program.clockHz = ClockHz(a);
  std::stable_sort(program.errors.begin(), program.errors.end(),
                   [](const Diagnostic& x, const Diagnostic& y) { return x.line < y.line; });
  return program;
}

}  // namespace owlet::pasm
