#include "tests/support/run_program.h"

#include <sys/wait.h>

#include <cstdio>

namespace owlet::testing {

ProgramRun RunProgram(const std::string& program, const std::string& arguments) {
  ProgramRun run;
  // No display: a program that wanted one for --help would fail here.
  const std::string command = "env -u DISPLAY QT_QPA_PLATFORM=offscreen '" + program + "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace owlet::testing
