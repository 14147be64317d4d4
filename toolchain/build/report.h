#pragma once
// What the tools tell the user on standard error.

#include <string>

namespace owlet::build {

// Prints error lines (such as the assembler's), ending with a line break.
void PrintErrors(const std::string& error);

}  // namespace owlet::build
