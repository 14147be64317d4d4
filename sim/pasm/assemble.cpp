// The driver: the text and its lines and sections, the CON constants, the
// object header, then passes over the DAT blocks: the first places the
// labels, more follow while a forward reference still moves the layout, and
// the last emits.

#include <algorithm>

#include "sim/pasm/assembler.h"
#include "sim/pasm/names.h"
#include "sim/pasm/source_text.h"

namespace owlet::pasm {
namespace {

// Forward references that need more passes than this never settle (each
// pass moves them again).
constexpr int kMaxPasses = 8;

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

// A block comment is white space to the compiler, line ends and all: a
// statement goes on after a comment that ends on a later line. Its tokens
// stay with the line it began on; the lines the comment covers list empty.
void ReadLines(Assembler& a, std::string_view source) {
  LexState lex;
  Section section = Section::Con;  // a Spin file starts in CON
  size_t owner = 0;                // the line whose statement is being read
  bool hasOwner = false;
  size_t pos = 0;
  int number = 0;
  while (pos < source.size()) {
    size_t end = source.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = source.size();
    SourceLine line;
    line.number = ++number;
    line.text = source.substr(pos, end - pos);
    line.section = section;
    std::vector<Token> tokens = TokenizeLine(line.text, line.number, lex);
    if (hasOwner) {
      std::vector<Token>& carried = a.lines[owner].tokens;
      carried.insert(carried.end(), tokens.begin(), tokens.end());
    } else if (!tokens.empty()) {
      if (SectionOf(tokens[0], section)) line.first = 1;
      line.section = section;
      line.tokens = std::move(tokens);
      owner = a.lines.size();
      hasOwner = true;
    }
    a.lines.push_back(std::move(line));
    if (lex.depth == 0 && !lex.doc) hasOwner = false;  // the line end ends the statement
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

void AssembleDat(Assembler& a, int pass, bool final) {
  a.pass = pass;
  a.final = final;
  a.report = final;
  a.previousLayout = std::move(a.layout);
  a.layout.clear();
  a.layoutSettled = true;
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

Program Assemble(std::string_view file) {
  Program program;
  std::string converted;
  std::string_view source = SourceText(file, converted);
  Assembler a(program);
  ReadLines(a, source);
  AssembleConstants(a);
  PlaceObjectHeader(a);
  int pass = 1;
  AssembleDat(a, pass, false);
  while (!a.layoutSettled && pass < kMaxPasses) AssembleDat(a, ++pass, false);
  AssembleDat(a, ++pass, true);
  program.clockHz = ClockHz(a);
  program.clockMode = ClockMode(a);
  std::stable_sort(program.errors.begin(), program.errors.end(),
                   [](const Diagnostic& x, const Diagnostic& y) { return x.line < y.line; });
  return program;
}

}  // namespace owlet::pasm
