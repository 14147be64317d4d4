#pragma once
// What owlet-sim tells the user on standard error.

#include <string>

namespace owlet::sim::cli {

// Prints error lines (such as the assembler's), ending with a line break.
void PrintErrors(const std::string& error);

}  // namespace owlet::sim::cli
