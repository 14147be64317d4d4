#pragma once
// Tokens of one source line. Text slices point into the source handed to
// Assemble, which outlives every token.

#include <cstdint>
#include <string_view>
#include <vector>

namespace owlet::front {

enum class Tok {
  Name,     // identifier: symbol, mnemonic, keyword
  Local,    // :name (text keeps the colon)
  Number,   // integer or float literal, bits in value
  String,   // "..." (text is the content, without the quotes)
  Op,       // operator or punctuation
  Here,     // $ alone: the current cog address
  Invalid,  // something no line of Spin holds; error says why
};

struct Token {
  Tok kind = Tok::Invalid;
  std::string_view text;
  int column = 0;  // 0-based
  uint32_t value = 0;
  bool isFloat = false;
  const char* error = nullptr;

  bool Is(std::string_view op) const { return kind == Tok::Op && text == op; }
  int End() const { return column + static_cast<int>(text.size()); }
};

// Block comments span lines, so the lexer carries their state from one line to
// the next.
struct LexState {
  int depth = 0;        // nesting of { } comments
  bool doc = false;     // inside {{ }}
  int openedLine = 0;   // where the open comment began
  // Spin method code, where ":name" is a colon and a name, not a local
  // label.
  bool spin = false;
};

// Splits one line into tokens, dropping comments.
std::vector<Token> TokenizeLine(std::string_view line, int lineNumber, LexState& state);

}  // namespace owlet::front
