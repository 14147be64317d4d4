#pragma once
// Names the language gives meaning to: predefined constants, register names and
// the words no symbol may take.

#include <string>
#include <string_view>

#include "toolchain/pasm/value.h"

namespace owlet::pasm {

// Names are not case-sensitive; symbol tables keep them in upper case.
std::string Upper(std::string_view name);

// TRUE, POSX, PLL16X, PAR, ... (upper-case name); false when not predefined.
bool FindPredefined(std::string_view upperName, Value& value);

// Predefined constants, mnemonics, conditions, effects, directives, section
// and operator words.
bool IsReserved(std::string_view upperName);

}  // namespace owlet::pasm
