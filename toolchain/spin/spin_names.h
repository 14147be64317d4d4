#pragma once
// The words of the Spin language: the registers Spin code names, the
// language's commands and functions with their bytecodes, and the words no
// symbol may take.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace owlet::spin {

// PAR, CNT, INA, ... OUTA, ... VSCL: the register's address; upper-case name.
std::optional<uint32_t> RegisterOf(std::string_view upper);

// BYTE, WORD, LONG: 1, 2, 4; 0 for any other word.
int SizeWord(std::string_view upper);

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

// A word as messages show it: "elseif" for ELSEIF.
std::string Lower(std::string_view word);

// Words of the language (and of the assembler) that no symbol may take.
bool IsSpinWord(std::string_view upper);

}  // namespace owlet::spin
