#pragma once
// owlet's command line: nothing, or the one source file to open at start,
// or --help or --version.

#include <string>
#include <vector>

namespace owlet {

struct OwletArguments {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  std::string source;   // Run: the file to open at start; empty for none
  std::string problem;  // Refuse: what is wrong with the arguments
};

extern const char* const kOwletUsage;

// args: the arguments after the program's name. "--" ends the options, so a
// file whose name begins with "-" can be given after it.
OwletArguments ParseOwletArguments(const std::vector<std::string>& args);

// The problem with opening path as a source at start, or empty when it is a
// file that can be read.
std::string SourceProblem(const std::string& path);

}  // namespace owlet
