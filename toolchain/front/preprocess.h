#pragma once
// The reference compiler's preprocessor, on a source's single-byte text
// before it is read into lines. A line that begins with '#' in the first
// column is a directive (in lower case):
//   #define NAME [text]   NAME stands for text (nothing without one)
//   #undef NAME
//   #ifdef NAME, #ifndef NAME, #elseifdef NAME, #elseifndef NAME, #else,
//   #endif                the lines between are kept or left out
//   #error text, #warn text, #info text
// Any other line that begins with '#' ("#0, A, B" in CON) is no directive.
// __SPIN__ and __TARGET__ are defined. A defined name is replaced wherever
// it stands as a whole name outside a string, by its text as it was when
// defined (the names in it replaced then, not again). Directives and the
// lines left out become empty lines, so the lines keep their numbers.

#include <string>
#include <string_view>
#include <vector>

#include "toolchain/front/diagnostic.h"

namespace owlet::front {

// The text as the preprocessor leaves it: text itself when it holds no
// directive, else the new text in storage. #error, an #include (which it
// does not do) and directives out of order are reported in errors.
std::string_view Preprocess(std::string_view text, std::string& storage, std::vector<Diagnostic>& errors);

}  // namespace owlet::front
