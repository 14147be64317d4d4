/*
 * Prints error text, adding a line break only where it lacks one.
 */
#include "sim/cli/report.h"

#include <iostream>

namespace owlet::sim::cli {

void PrintErrors(const std::string& error) {
  std::cerr << error << (error.empty() || error.back() != '\n' ? "\n" : "");
}

}  // namespace owlet::sim::cli
