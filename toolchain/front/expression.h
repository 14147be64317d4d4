#pragma once
// Constant expressions of CON and DAT: parsed from tokens and computed as
// they are read.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "toolchain/front/cursor.h"
#include "toolchain/front/token.h"
#include "toolchain/front/value.h"

namespace owlet::front {

// The constants of the objects a source names in OBJ ("uart#BAUD"): true
// with the value, or false with a message for the user in error.
using ObjectConstantLookup =
    std::function<bool(std::string_view object, std::string_view constant, Value& value, std::string& error)>;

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
  bool objectConstant = false;  // the value took another object's constant through objectConstant
  std::string error;
};

// Reads one expression at the cursor; stops at the first token that cannot
// continue it (a comma, a bracket, an effect name, ...).
EvalResult Evaluate(Cursor& cursor, const EvalContext& context);

}  // namespace owlet::front
