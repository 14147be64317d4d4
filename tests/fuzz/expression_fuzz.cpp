// The assembler's lexer and expression parser, line by line, on the text as
// the file's encoding gives it (UTF-16 and UTF-8 after their marks): every
// token is a slice of its line, and the expressions read one after another
// along the line each stop inside it with a value or with a message.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolchain/front/expression.h"
#include "toolchain/front/source_text.h"
#include "toolchain/front/token.h"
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
// of answer: a value, a name not defined yet, another object's constant and
// a failed lookup.
owlet::front::Lookup Find(const owlet::front::Token& name, owlet::front::Value& value, std::string& error) {
  const char first = name.text.empty() ? 'x' : name.text[name.kind == owlet::front::Tok::Local ? 1 : 0];
  if (first == 'p' || first == 'P') return owlet::front::Lookup::Pending;
  if (first == 'o' || first == 'O') {
    error = "other#NAME";
    return owlet::front::Lookup::Foreign;
  }
  if (first == 'f' || first == 'F') {
    error = "no such name";
    return owlet::front::Lookup::Failed;
  }
  value.bits = static_cast<uint32_t>(name.text.size()) * 0x9E3779B9u;
  value.isFloat = first == 'g' || first == 'G';
  return owlet::front::Lookup::Found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  std::string converted;
  const std::string_view text = owlet::front::SourceText(file, converted);
  Require(text.size() <= file.size(), "the text is no longer than the file");
  owlet::front::LexState state;
  int number = 0;
  for (std::string_view line : Lines(text)) {
    const std::vector<owlet::front::Token> tokens = owlet::front::TokenizeLine(line, ++number, state);
    for (const owlet::front::Token& t : tokens) {
      Require(t.column >= 0 && static_cast<size_t>(t.End()) <= line.size(), "a token lies in its line");
      Require(t.text.empty() || Inside(t.text, line), "a token's text is a slice of its line");
      Require(t.kind != owlet::front::Tok::Invalid || t.error != nullptr, "an invalid token says why");
    }
    // Lines take turns with $ and without, with "@name" and without, with
    // other objects' constants and without, as DAT, CON and OBJ lines do.
    owlet::front::EvalContext context;
    context.find = Find;
    context.here = number % 2 == 0 ? 0x1F0 : -1;
    if (number % 3 != 0) context.hubAddress = Find;
    context.foreign = number % 4 == 1;
    // As the assembler reads operands: an expression, the token that stopped
    // it, the next expression.
    owlet::front::Cursor cursor{tokens, 0};
    while (!cursor.AtEnd()) {
      const size_t from = cursor.pos;
      const owlet::front::EvalResult result = owlet::front::Evaluate(cursor, context);
      Require(cursor.pos >= from && cursor.pos <= tokens.size(), "an expression ends inside its line");
      Require(result.ok || !result.error.empty(), "a failed expression says why");
      Require(!result.pending || !result.pendingName.empty(), "a value still to come names what it waits for");
      Require(context.foreign || result.foreign.empty(), "another object's constant only where it is taken");
      if (!cursor.AtEnd()) cursor.Take();
    }
  }
  return 0;
}
