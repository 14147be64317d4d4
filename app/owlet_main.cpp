// owlet: the debugger's desktop program. It starts, then handles the window
// system's events one at a time until the program is asked to end.

#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/desktop_program.h"

namespace {

constexpr const char* kUsage =
    "Usage: owlet [--help | --version]\n"
    "A source-level debugger for Propeller cog assembly. Start it in the folder\n"
    "that holds OWLET.ini and the COM<n> link of the serial device.\n";

}  // namespace

int main(int argc, char** argv) {
  const bool help = argc >= 2 && std::strcmp(argv[1], "--help") == 0;
  const bool version = argc >= 2 && std::strcmp(argv[1], "--version") == 0;
  if (argc > 2 || (argc == 2 && !help && !version)) {
    const char* unexpected = help || version ? argv[2] : argv[1];
    std::fprintf(stderr, "owlet: unexpected argument '%s'\n%s", unexpected, kUsage);
    return 2;
  }
  if (help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (version) {
    std::printf("owlet %s\n", OWLET_VERSION);
    return 0;
  }

  QApplication app(argc, argv);
  owlet::DesktopProgram owlet;
  owlet.Start();
  owlet.RunUntilQuit();
  owlet.Shutdown();
  return 0;
}
