#pragma once
// The byte a character of a UTF-16 or UTF-8 source becomes: the Propeller
// Tool keeps its text in Unicode and stores every character of a string as
// the byte of the Parallax font's code page that shows it.

#include <cstdint>

namespace owlet::front {

// The byte of one UTF-16 code unit (each half of a surrogate pair on its own,
// as the compiler takes them); $FF for a character the font lacks.
uint8_t FontByte(char16_t unit);

}  // namespace owlet::front
