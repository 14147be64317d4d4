#pragma once
// Number texts: how the program shows and reads numbers. All texts are
// single-byte; hexadecimal digits are upper case.

#include <cstdint>
#include <string>
#include <string_view>

namespace owlet {

// Hex digits of n without leading zeros ("0" for 0). A negative n gives the
// sixteen digits of n sign-extended to 64 bits.
std::string HexText(int32_t n);

// Hex digits of the 32-bit pattern of v without leading zeros, 1 to 8 digits.
std::string HexLong(uint32_t v);

// A shorter text gets "0" characters in front until it has n characters; a
// longer text keeps only its first n characters.
std::string PadLeft(std::string_view text, int n);

// PadLeft(HexLong(v), width): the form of addresses and codes in the listing.
std::string Hex(uint32_t v, int width);

// Binary digits of the 32-bit pattern of v, most significant first, without
// leading zeros ("0" for 0).
std::string BinText(uint32_t v);

// Signed decimal text of v.
std::string DecText(int32_t v);

// Reads hex digits, skipping any character it does not accept. Characters
// with codes 48 to 70 count (so ":" to "@" count 3 to 9); the value wraps at
// 32 bits, so only the last eight accepted characters reach the result.
uint32_t ParseHex(std::string_view text);

// Reads binary digits: "1" is a 1 bit, every other character a 0 bit; the
// last character is bit 0; wraps at 32 bits.
uint32_t ParseBin(std::string_view text);

// Reads a number: leading blanks and tabs, an optional sign, then "$" and hex
// digits, "%" and binary digits, or decimal digits, up to the first character
// that does not belong. Accumulated in 64 bits (wrapping); no digits give 0.
int64_t ParseNumber(std::string_view text);

}  // namespace owlet
