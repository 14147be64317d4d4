/*
 * Steps through a borrowed span of tokens by index, so the tokens must outlive the cursor.
 */
#pragma once
// A line's tokens, read from left to right.

#include <cstddef>
#include <span>
#include <string_view>

#include "toolchain/front/token.h"

namespace owlet::front {

struct Cursor {
  std::span<const Token> tokens;
  size_t pos = 0;

  bool AtEnd() const { return pos >= tokens.size(); }
  const Token* Peek(size_t ahead = 0) const {
    return pos + ahead < tokens.size() ? &tokens[pos + ahead] : nullptr;
  }
  bool PeekOp(std::string_view op) const { return !AtEnd() && tokens[pos].Is(op); }
  // No bounds check: callers make sure with AtEnd or Peek that a token is left.
  const Token& Take() { return tokens[pos++]; }
};

}  // namespace owlet::front
