// owlet: the debugger's desktop program. It starts, opens the source named
// on its command line, if any, then handles the window system's events one
// at a time until the program is asked to end.

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/desktop_program.h"
#include "core/version.h"

namespace {

int Refuse(const std::string& problem, int exitCode) {
  std::fprintf(stderr, "owlet: %s\n%s", problem.c_str(), owlet::kOwletUsage);
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  using owlet::OwletArguments;
  const OwletArguments args = owlet::ParseOwletArguments(std::vector<std::string>(argv + 1, argv + argc));
  switch (args.action) {
    case OwletArguments::Action::Help:
      std::fputs(owlet::kOwletUsage, stdout);
      return 0;
    case OwletArguments::Action::Version:
      std::fputs(owlet::VersionText("owlet").c_str(), stdout);
      return 0;
    case OwletArguments::Action::Refuse:
      return Refuse(args.problem, 2);
    case OwletArguments::Action::Run:
      break;
  }
  std::string source;
  if (!args.source.empty()) {
    const std::string problem = owlet::SourceProblem(args.source);
    if (!problem.empty()) return Refuse(problem, 1);
    // A full path, as the open-file dialog gives: the listing's files go
    // beside it whatever the current folder is.
    source = std::filesystem::absolute(args.source).lexically_normal().string();
  }

  QApplication app(argc, argv);
  owlet::DesktopProgram owlet;
  owlet.Start(source);
  owlet.RunUntilQuit();
  owlet.Shutdown();
  return 0;
}
