#pragma once
// The Spin language's commands and functions with their bytecodes, and the
// lookup words.

#include <cstdint>
#include <string_view>
#include <vector>

namespace owlet::spin {

bool IsLookWord(std::string_view upper);

// A command or function of the language that takes its arguments and then
// is one bytecode: the one it is as a statement, and the one that leaves
// a value, -1 where the form does not exist.
struct BuiltinForm {
  std::string_view name;
  size_t arguments;
  std::vector<uint32_t> fixedArguments;  // constants pushed after the arguments
  int statementCode;
  int valueCode;
};

const BuiltinForm* FindBuiltin(std::string_view upper);

}  // namespace owlet::spin
