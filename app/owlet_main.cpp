// owlet: the debugger's desktop program. It starts, then handles the window
// system's events one at a time until the program is asked to end.

#include <QApplication>
#include <cstdio>
#include <cstring>

#include "core/posix_clock.h"
#include "core/posix_serial_port.h"
#include "core/program_flow.h"
#include "ui/program.h"
#include "ui/qt/qt_ui_host.h"

namespace {

constexpr const char* kUsage =
    "Usage: owlet [--help | --version]\n"
    "A source-level debugger for Propeller cog assembly. Start it in the folder\n"
    "that holds OWLET.ini and the COM<n> link of the serial device.\n";

// 0 to run, otherwise the exit code after the arguments were answered.
int Arguments(int argc, char** argv, bool& run) {
  run = false;
  if (argc == 1) {
    run = true;
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("owlet %s\n", OWLET_VERSION);
    return 0;
  }
  std::fprintf(stderr, "owlet: unexpected argument '%s'\n%s", argv[1], kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool run = false;
  const int code = Arguments(argc, argv, run);
  if (!run) return code;

  QApplication app(argc, argv);
  owlet::PosixClock clock;
  owlet::PosixSerialPortOpener ports;
  owlet::QtUiHost host(clock);
  owlet::Program program(host, clock, ports);
  host.Attach(program.menu(), program.listing());
  owlet::Context& cx = program.cx();
  // The loop ends with the event that set QuitFlag; nothing after it is handled.
  host.SetDispatcher([&cx](const owlet::Event& event) {
    if (!cx.st.QuitFlag) owlet::Dispatch(cx, event);
  });

  host.RunAsEvent([&cx] { owlet::Startup(cx); });
  while (!cx.st.QuitFlag) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  owlet::Shutdown(cx);
  return 0;
}
