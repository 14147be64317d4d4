#pragma once
// The debugger as a user runs it, for the manual's pictures: the real
// program with its Qt windows, started in a scratch folder of its own (no
// settings file, so every window is at its built place and size), talking
// to the virtual Propeller in the same process. Every pause and timer tick is
// on a virtual clock, so a picture shows the same state on every build.

#include <filesystem>
#include <string>

#include "app/program.h"
#include "core/virtual_clock.h"
#include "sim/standin/kernel_stand_in.h"
#include "sim/link/sim_serial_port.h"
#include "ui/qt/qt_desktop.h"
#include "ui/qt/qt_ui_host.h"

class QWidget;

namespace owlet::pictures {

// Makes a fresh folder the current one for the object's lifetime.
class ScratchFolder {
public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return dir_; }

private:
  std::filesystem::path before_, dir_;
};

class PictureSession {
public:
  PictureSession();
  ~PictureSession();
  PictureSession(const PictureSession&) = delete;
  PictureSession& operator=(const PictureSession&) = delete;

  // Copies the source into the folder, loads its assembled image into the
  // chip as the IDE would, opens the port and loads it into the debugger,
  // as Open SourceFile does. False, with the reason on stderr, when the
  // source does not assemble or the load fails.
  bool Load(const std::filesystem::path& source);
  // Changes the loaded source's copy on disk, replacing the text from with
  // to, and loads it into the debugger again without loading the chip, as
  // after an edit that was not loaded: the rows that differ are marked.
  bool LoadChanged(const std::string& from, const std::string& to);

  // Chooses a menu item, as a click on it does.
  void Choose(MenuId item);
  // Selects the listing row whose source line contains text, as a click on
  // its first column does; false when there is none.
  bool SelectRow(const std::string& text);
  // Leaves no row selected.
  void ClearSelection();
  // Runs (F5) and lets the timer tick until the code stops at a break;
  // false when no break comes.
  bool RunToBreak();
  // Scrolls a tool window's list so that row is its top row.
  void ScrollToTop(WindowId window, int row);

  QWidget* Window(WindowId window) const { return host_.Window(window); }
  QtUiHost& Host() { return host_; }
  DebugState& St() { return program_.st(); }
  // Where the chip holds the program's first long (the kernel's) in hub RAM.
  uint32_t CodeHubAddress() const { return engine_.CodeAddress(); }

private:
  void Settle();

  ScratchFolder folder_;
  VirtualClock clock_;
  sim::KernelStandIn engine_;
  sim::SimSerialPortOpener ports_;
  QtUiHost host_;
  QtDesktop desktop_;
  Program program_;
};

}  // namespace owlet::pictures
