#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <string>

#include "toolchain/front/characters.h"
#include "toolchain/front/operators.h"
#include "toolchain/front/token.h"

namespace owlet::front {
namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// What is not an operator: the modifiers, the range, the assignment and
// the object-address prefix of two characters; one-character operators and
// punctuation. An operator followed by '=' is an assignment ("+=", "/ =",
// "AND="): the parser puts the two together, spaces between them or not.
constexpr std::array<std::string_view, 6> kTwoCharPunctuation = {"@@", ":=", "++", "--", "~~", ".."};
constexpr std::string_view kOneCharOps = "+-*/&|^!<>=#,()[]@~?.:\\";

// Skips block-comment text from pos; returns the position after the closing
// brace, or line.size() when the comment goes on past this line.
size_t SkipComment(std::string_view line, size_t pos, LexState& state) {
  while (pos < line.size()) {
    char c = line[pos];
    if (state.doc) {
      if (c == '}' && pos + 1 < line.size() && line[pos + 1] == '}') {
        state.doc = false;
        return pos + 2;
      }
      ++pos;
      continue;
    }
    if (c == '{') ++state.depth;
    if (c == '}' && --state.depth == 0) return pos + 1;
    ++pos;
  }
  return pos;
}

// Reads digits of the given base (with '_' separators) into value; false on
// overflow past 32 bits.
bool ReadDigits(std::string_view line, size_t& pos, int base, uint32_t& value) {
  uint64_t v = 0;
  bool overflow = false;
  while (pos < line.size() && (line[pos] == '_' || DigitValue(line[pos]) < base)) {
    if (line[pos] != '_') {
      v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(DigitValue(line[pos]));
      if (v > 0xFFFFFFFFull) {
        overflow = true;
        v = 0;
      }
    }
    ++pos;
  }
  value = static_cast<uint32_t>(v);
  return !overflow;
}

// A decimal literal, integer or float ("1.5", "2e3", "1_000").
void ReadDecimal(std::string_view line, size_t& pos, Token& tok) {
  size_t start = pos;
  bool ok = ReadDigits(line, pos, 10, tok.value);
  bool isFloat = false;
  if (pos + 1 < line.size() && line[pos] == '.' && IsDigit(line[pos + 1])) {
    isFloat = true;
    ++pos;
    while (pos < line.size() && (IsDigit(line[pos]) || line[pos] == '_')) ++pos;
  }
  if (pos < line.size() && (line[pos] == 'e' || line[pos] == 'E')) {
    size_t e = pos + 1;
    if (e < line.size() && (line[e] == '+' || line[e] == '-')) ++e;
    if (e < line.size() && IsDigit(line[e])) {
      isFloat = true;
      pos = e;
      while (pos < line.size() && IsDigit(line[pos])) ++pos;
    }
  }
  tok.kind = Tok::Number;
  if (isFloat) {
    std::string text;
    for (char c : line.substr(start, pos - start))
      if (c != '_') text += c;
    // Past a float's range a literal is infinite, below it zero, as the
    // reference compiler reads it.
    float f = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), f);
    if (ec == std::errc::result_out_of_range) {
      double d = 0;
      std::from_chars(text.data(), text.data() + text.size(), d);
      f = static_cast<float>(d);
    }
    tok.value = std::bit_cast<uint32_t>(f);
    tok.isFloat = true;
  } else if (!ok) {
    tok.kind = Tok::Invalid;
    tok.error = "number too large for 32 bits";
  }
}

// $hex, %bin, %%quaternary, decimal; a name character right after the digits
// makes the whole thing malformed.
void ReadNumber(std::string_view line, size_t& pos, Token& tok) {
  char c = line[pos];
  int base = 10;
  if (c == '$') {
    base = 16;
    pos += 1;
  } else if (c == '%' && pos + 1 < line.size() && line[pos + 1] == '%') {
    base = 4;
    pos += 2;
  } else if (c == '%') {
    base = 2;
    pos += 1;
  }
  if (base == 10) {
    ReadDecimal(line, pos, tok);
  } else {
    tok.kind = Tok::Number;
    if (!ReadDigits(line, pos, base, tok.value)) {
      tok.kind = Tok::Invalid;
      tok.error = "number too large for 32 bits";
    }
  }
  if (pos < line.size() && IsNameChar(line[pos])) {
    while (pos < line.size() && IsNameChar(line[pos])) ++pos;
    tok.kind = Tok::Invalid;
    tok.error = "malformed number";
  }
}

bool StartsNumber(std::string_view line, size_t pos) {
  char c = line[pos];
  auto next = [&](size_t k) { return pos + k < line.size() ? line[pos + k] : '\0'; };
  if (IsDigit(c)) return true;
  if (c == '$') return DigitValue(next(1)) < 16;
  if (c == '%' && next(1) == '%') return DigitValue(next(2)) < 4;
  if (c == '%') return DigitValue(next(1)) < 2;
  return false;
}

// The longest operator at pos: two characters before one, so that "**" is
// not read as two "*".
void ReadOperator(std::string_view line, size_t& pos, Token& tok) {
  const std::string_view two = line.substr(pos, 2);
  if (two.size() == 2 && (IsOperatorSpelling(two) || std::find(kTwoCharPunctuation.begin(), kTwoCharPunctuation.end(),
                                                               two) != kTwoCharPunctuation.end())) {
    tok.kind = Tok::Op;
    pos += 2;
    return;
  }
  if (kOneCharOps.find(line[pos]) != std::string_view::npos) {
    tok.kind = Tok::Op;
  } else {
    tok.kind = Tok::Invalid;
    tok.error = "invalid character";
  }
  pos += 1;
}

}  // namespace

std::vector<Token> TokenizeLine(std::string_view line, int lineNumber, LexState& state) {
  std::vector<Token> tokens;
  size_t pos = 0;
  while (pos < line.size()) {
    if (state.depth > 0 || state.doc) {
      pos = SkipComment(line, pos, state);
      continue;
    }
    char c = line[pos];
    if (static_cast<unsigned char>(c) <= ' ') {
      ++pos;
      continue;
    }
    if (c == '\'') break;
    if (c == '{') {
      state.openedLine = lineNumber;
      if (pos + 1 < line.size() && line[pos + 1] == '{') {
        state.doc = true;
        pos += 2;
      } else {
        state.depth = 1;
        pos += 1;
      }
      continue;
    }
    Token tok;
    tok.column = static_cast<int>(pos);
    size_t start = pos;
    if (IsNameStart(c)) {
      while (pos < line.size() && IsNameChar(line[pos])) ++pos;
      tok.kind = Tok::Name;
    } else if (c == ':' && !state.spin && pos + 1 < line.size() && IsNameStart(line[pos + 1])) {
      ++pos;
      while (pos < line.size() && IsNameChar(line[pos])) ++pos;
      tok.kind = Tok::Local;
    } else if (StartsNumber(line, pos)) {
      ReadNumber(line, pos, tok);
    } else if (c == '$') {
      ++pos;
      tok.kind = Tok::Here;
    } else if (c == '"') {
      size_t close = line.find('"', pos + 1);
      if (close == std::string_view::npos) {
        tok.kind = Tok::Invalid;
        tok.error = "unterminated string";
        tok.text = line.substr(pos);
        tokens.push_back(tok);
        break;
      }
      tok.kind = Tok::String;
      tok.text = line.substr(pos + 1, close - pos - 1);
      pos = close + 1;
      tokens.push_back(tok);
      continue;
    } else {
      ReadOperator(line, pos, tok);
    }
    tok.text = line.substr(start, pos - start);
    tokens.push_back(tok);
  }
  return tokens;
}

}  // namespace owlet::front
