#pragma once
// The single-byte code page of every text inside the program: Windows-1252.
// Sources in UTF-16 and the desktop's Unicode texts are converted to it; texts
// are decoded from it for display.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace owlet {

// The Unicode character of a Windows-1252 byte. The five bytes the code page
// leaves undefined map to the C1 control of the same value.
char32_t Cp1252ToUnicode(uint8_t byte);

// The Windows-1252 byte of a Unicode character, or '?' when it has none.
uint8_t UnicodeToCp1252(char32_t c);

// Every byte lower-cased by the code page's rules.
extern const std::array<uint8_t, 256> kCp1252Lower;

// The byte lower-cased by the code page's rules. The scanner lower-cases
// every line it reads: a look-up in the table keeps that cheap.
inline uint8_t Cp1252Lower(uint8_t byte) { return kCp1252Lower[byte]; }

// UTF-16 (surrogate pairs as one character) to Windows-1252, "?" for a
// character the code page lacks.
std::string Utf16ToCp1252(std::u16string_view text);

// UTF-8 to Windows-1252, "?" for a character the code page lacks or a
// malformed sequence (an overlong form, a surrogate and a value beyond
// Unicode among them).
std::string Utf8ToCp1252(std::string_view text);

// Windows-1252 to UTF-8, for display.
std::string Cp1252ToUtf8(std::string_view text);

}  // namespace owlet
