#pragma once
// Names the language gives meaning to: predefined constants, register
// names, the size words and the words no symbol may take, for the
// assembler and the Spin compiler alike.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "toolchain/front/value.h"

namespace owlet::front {

// Names are not case-sensitive; symbol tables keep them in upper case.
std::string Upper(std::string_view name);
// A word as messages show it: "elseif" for ELSEIF.
std::string Lower(std::string_view word);

// TRUE, POSX, PLL16X, PAR, ... (upper-case name); false when not predefined.
bool FindPredefined(std::string_view upperName, Value& value);

// PAR, CNT, INA, ... OUTA, ... VSCL: the register's address; upper-case name.
std::optional<uint32_t> RegisterOf(std::string_view upperName);

// BYTE, WORD, LONG: 1, 2, 4; 0 for any other word.
int SizeWord(std::string_view upperName);

// The words no symbol may take: predefined constants and registers,
// mnemonics, conditions, effects, directives, section, operator and size
// words, and the Spin language's statements, commands and functions.
bool IsReserved(std::string_view upperName);

}  // namespace owlet::front
