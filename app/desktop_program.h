#pragma once
// The whole desktop program: the real clock and serial devices, the Qt
// window host and the program's wiring, started, run until the program is
// asked to end, and shut down. owlet's main() is this and its arguments.

#include <memory>
#include <string>

#include "core/posix/posix_clock.h"
#include "core/posix/posix_serial_port.h"
#include "app/program.h"
#include "ui/qt/qt_desktop.h"
#include "ui/qt/qt_ui_host.h"

namespace owlet {

// The host shows the program's models and hands its events to the
// dispatcher, until QuitFlag is set.
void ConnectHost(QtUiHost& host, Program& program);

class DesktopProgram {
public:
  // Needs the QApplication.
  DesktopProgram();

  // Start-up: the main window, the settings, the timer; then source, when
  // it is not empty, is opened as Open SourceFile opens a chosen file.
  void Start(const std::string& source = {});
  // Handles the window system's events until QuitFlag is set.
  void RunUntilQuit();
  // Closes the port and the windows.
  void Shutdown();

  QtUiHost& host() { return host_; }
  Program& program() { return program_; }

private:
  PosixClock clock_;
  PosixSerialPortOpener ports_;
  QtUiHost host_;
  QtDesktop desktop_;
  Program program_;
};

}  // namespace owlet
