// The assembler's lexer and expression parser, line by line: every token is
// a slice of its line, and the expressions read one after another along the
// line each stop inside it with a value or with a message.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/pasm/expression.h"
#include "sim/pasm/token.h"
#include "tests/fuzz/fuzz_check.h"

using owlet::fuzz::Require;

namespace {

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return lines;
}

bool Inside(std::string_view part, std::string_view whole) {
  return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

// Names resolve by their first letter, so that one input meets every kind
// of answer: a value, a name not defined yet, and a failed lookup.
pasm::Lookup Find(const pasm::Token& name, pasm::Value& value, std::string& error) {
  const char first = name.text.empty() ? 'x' : name.text[name.kind == pasm::Tok::Local ? 1 : 0];
  if (first == 'p' || first == 'P') return pasm::Lookup::Pending;
  if (first == 'f' || first == 'F') {
    error = "no such name";
    return pasm::Lookup::Failed;
  }
  value.bits = static_cast<uint32_t>(name.text.size()) * 0x9E3779B9u;
  value.isFloat = first == 'g' || first == 'G';
  return pasm::Lookup::Found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  pasm::LexState state;
  int number = 0;
  for (std::string_view line : Lines(text)) {
    const std::vector<pasm::Token> tokens = pasm::TokenizeLine(line, ++number, state);
    for (const pasm::Token& t : tokens) {
      Require(t.column >= 0 && static_cast<size_t>(t.End()) <= line.size(), "a token lies in its line");
      Require(t.text.empty() || Inside(t.text, line), "a token's text is a slice of its line");
      Require(t.kind != pasm::Tok::Invalid || t.error != nullptr, "an invalid token says why");
    }
    const pasm::EvalContext context{Find, number % 2 == 0 ? 0x1F0 : -1};
    // As the assembler reads operands: an expression, the token that stopped
    // it, the next expression.
    pasm::Cursor cursor{tokens, 0};
    while (!cursor.AtEnd()) {
      const size_t from = cursor.pos;
      const pasm::EvalResult result = pasm::Evaluate(cursor, context);
      Require(cursor.pos >= from && cursor.pos <= tokens.size(), "an expression ends inside its line");
      Require(result.ok || !result.error.empty(), "a failed expression says why");
      if (!cursor.AtEnd()) cursor.Take();
    }
  }
  return 0;
}
