#pragma once
// Runs a program with arguments through the shell and keeps its exit code and
// both outputs, for the checks of the installed and the built programs.

#include <string>

namespace owlet::testing {

struct ProgramRun {
  int exitCode = -1;
  std::string out;  // standard output and error output, in that order
};

// arguments: shell words, already quoted where they need it.
ProgramRun RunProgram(const std::string& program, const std::string& arguments);

}  // namespace owlet::testing
