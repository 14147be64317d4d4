#pragma once
// Constant expressions: parsed from tokens and computed in one walk.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "toolchain/pasm/pasm.h"
#include "toolchain/pasm/token.h"
#include "toolchain/pasm/value.h"

namespace owlet::pasm {

// Reads a line's tokens from left to right.
struct Cursor {
  std::span<const Token> tokens;
  size_t pos = 0;

  bool AtEnd() const { return pos >= tokens.size(); }
  const Token* Peek(size_t ahead = 0) const {
    return pos + ahead < tokens.size() ? &tokens[pos + ahead] : nullptr;
  }
  bool PeekOp(std::string_view op) const { return !AtEnd() && tokens[pos].Is(op); }
  const Token& Take() { return tokens[pos++]; }
};

// How a name resolved.
enum class Lookup {
  Found,
  Pending,  // not final yet (defined further on): the value is a guess, 0 when nothing is known
  Failed,   // the lookup has put its own message into error
  Foreign,  // a CON constant made of another object's constant, named in error ("uart#BAUD")
};

// Gives the value of a Name or Local token, or puts a message into error.
using NameLookup = std::function<Lookup(const Token& name, Value& value, std::string& error)>;

struct EvalContext {
  NameLookup find;
  int64_t here = -1;      // value of $, -1 where $ means nothing
  NameLookup hubAddress;  // "@name"; empty where '@' has no meaning
  // Another object's constant, direct ("uart#BAUD") or through a Foreign
  // name, is taken (as 0, named in the result's foreign); else it fails.
  bool foreign = false;
  // When given, another object's constant ("uart#BAUD") is looked up here
  // and is an ordinary value; foreign then does not apply to it.
  ObjectConstantLookup objectConstant;
};

struct EvalResult {
  Value value;
  bool ok = true;
  bool pending = false;      // a name was not final yet: value is not final
  std::string pendingName;   // the first such name, as written
  std::string foreign;       // the first constant of another object the value needs
  std::string error;
};

// Reads one expression at the cursor; stops at the first token that cannot
// continue it (a comma, a bracket, an effect name, ...).
EvalResult Evaluate(Cursor& cursor, const EvalContext& context);

}  // namespace owlet::pasm
