/*
 * Cuts source text into lines and tokenizes them, carrying the lexer's comment state and the
 * current section from one line to the next. A section keyword changes the section only as the
 * first token of a statement. Tokens that follow a comment spanning lines are appended to the line
 * where the statement began, while the later lines stay in the result without tokens.
 */
#include "toolchain/front/source_lines.h"

#include "toolchain/front/line_ends.h"
#include "toolchain/front/words.h"

namespace owlet::front {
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

bool IsMethod(Section section) { return section == Section::Pub || section == Section::Pri; }

}  // namespace

int MethodCount(const std::vector<SourceLine>& lines) {
  int methods = 0;
  // first is 1 only on a line that opened with its section keyword, so the other lines of a method
  // are not counted.
  for (const SourceLine& line : lines)
    if (IsMethod(line.section) && line.first == 1) ++methods;
  return methods;
}

std::vector<SourceLine> ReadSourceLines(std::string_view source, std::vector<Diagnostic>& errors,
                                        size_t mostMethodLines) {
  std::vector<SourceLine> lines;
  LexState lex;
  Section section = Section::Con;  // a Spin file starts in CON
  // An index, not a pointer: lines may move its elements as it grows.
  size_t owner = 0;                // the line whose statement is being read
  bool hasOwner = false;
  size_t pos = 0;
  int number = 0;
  size_t methodLines = 0;
  while (pos < source.size()) {
    const LineSpan span = LineAt(source, pos);
    SourceLine line;
    line.number = ++number;
    line.text = source.substr(pos, span.end - pos);
    line.section = section;
    // The first pass may have opened a comment: after "PUB go {" depth is 1, and reading the line
    // again from there would take it all as comment text. The saved state undoes that.
    const LexState before = lex;
    std::vector<Token> tokens = TokenizeLine(line.text, line.number, lex);
    if (hasOwner) {
      std::vector<Token>& carried = lines[owner].tokens;
      carried.insert(carried.end(), tokens.begin(), tokens.end());
    } else if (!tokens.empty()) {
      if (SectionOf(tokens[0], section)) {
        line.first = 1;
        if (IsMethod(section) != lex.spin) {  // the line is read as its own section's text
          lex = before;
          lex.spin = IsMethod(section);
          tokens = TokenizeLine(line.text, line.number, lex);
        }
      }
      line.section = section;
      line.tokens = std::move(tokens);
      owner = lines.size();
      hasOwner = true;
      // A method's own PUB or PRI line counts too: it compiles to a return.
      if (IsMethod(section) && ++methodLines > mostMethodLines) {
        errors.push_back({{}, line.number,
                          "the methods go on past " + std::to_string(mostMethodLines) +
                              " lines of code, more than hub RAM can hold: the rest is not read"});
        return lines;
      }
    }
    lines.push_back(std::move(line));
    if (lex.depth == 0 && !lex.doc) hasOwner = false;  // the line end ends the statement
    pos = span.next;
  }
  if (lex.depth > 0 || lex.doc) errors.push_back({{}, lex.openedLine, "unterminated block comment"});
  return lines;
}

}  // namespace owlet::front
