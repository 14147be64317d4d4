/*
 * Writes error text to standard error, adding a line break only where it lacks one; empty text
 * gives a blank line.
 */
#include "toolchain/build/report.h"

#include <iostream>

namespace owlet::build {

void PrintErrors(const std::string& error) {
  std::cerr << error << (error.empty() || error.back() != '\n' ? "\n" : "");
}

}  // namespace owlet::build
