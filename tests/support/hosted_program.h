#pragma once
// The program's wiring behind the real Qt host, started in the current folder
// as owlet starts (so it reads that folder's OWLET.ini), with the clock and
// the serial ports the test chooses. Commands go through the menu's actions,
// as a user's choice does.

#include <QWidget>
#include <filesystem>

#include "core/clock.h"
#include "core/serial_port.h"
#include "app/program.h"
#include "ui/qt/qt_desktop.h"
#include "ui/qt/qt_ui_host.h"

namespace owlet::testing {

class HostedProgram {
public:
  HostedProgram(Clock& clock, SerialPortOpener& ports);
  ~HostedProgram();
  HostedProgram(const HostedProgram&) = delete;
  HostedProgram& operator=(const HostedProgram&) = delete;

  // Triggers the menu item's action and lets the events settle.
  void Choose(MenuId item);
  // Activates one of the program's windows and waits until it is active.
  bool MakeActive(WindowId window);

  QtUiHost& host() { return host_; }
  Program& program() { return program_; }
  DebugState& st() { return program_.st(); }
  QWidget* Window(WindowId window) const { return host_.Window(window); }

private:
  QtUiHost host_;
  QtDesktop desktop_;
  Program program_;
};

// Lets Qt deliver what is pending, twice over: a handled event may post more.
void Settle();

// Makes a fresh folder the current one for the object's lifetime.
class InScratchFolder {
public:
  InScratchFolder();
  ~InScratchFolder();
  InScratchFolder(const InScratchFolder&) = delete;
  InScratchFolder& operator=(const InScratchFolder&) = delete;

  const std::filesystem::path& path() const { return dir_; }

private:
  std::filesystem::path before_, dir_;
};

}  // namespace owlet::testing
