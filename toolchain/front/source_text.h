#pragma once
// A source file as the assembler reads it: the Propeller Tool saves a file
// with any non-ASCII character as UTF-16, and other editors write UTF-8 with a
// byte-order mark; either becomes single-byte text by the font's code page.

#include <string>
#include <string_view>

namespace owlet::front {

// The single-byte text of a file's bytes: UTF-16 (little- or big-endian) or
// UTF-8 after their byte-order marks, converted into storage; any other file
// is single-byte text already and comes back as it is.
std::string_view SourceText(std::string_view file, std::string& storage);

}  // namespace owlet::front
