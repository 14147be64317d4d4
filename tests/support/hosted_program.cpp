/*
 * Starts the whole program behind a real Qt host and shuts it down again with the object. The host
 * is connected before Startup runs as an event, and pending events are delivered before the
 * constructor returns. Scratch folders must outlive the programs started in them.
 */
#include "tests/support/hosted_program.h"

#include <stdlib.h>

#include <QAction>
#include <QCoreApplication>
#include <QTest>

#include "app/desktop_program.h"
#include "core/program_flow.h"

namespace owlet::testing {

HostedProgram::HostedProgram(Clock& clock, SerialPortOpener& ports)
    : host_(clock), desktop_(host_), program_(host_, clock, ports, desktop_) {
  ConnectHost(host_, program_);
  host_.RunAsEvent([this] { Startup(program_.cx()); });
  Settle();
}

HostedProgram::~HostedProgram() { Shutdown(program_.cx()); }

void HostedProgram::Choose(MenuId item) {
  host_.Action(item)->trigger();
  Settle();
}

bool HostedProgram::MakeActive(WindowId window) {
  QWidget* w = host_.Window(window);
  if (!w) return false;
  w->raise();
  w->activateWindow();
  return QTest::qWaitForWindowActive(w);
}

void Settle() {
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

InScratchFolder::InScratchFolder() : before_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "owlet-viewers-XXXXXX").string();
  // mkdtemp writes the unique name over the Xs in pattern itself, so pattern is read only after
  // the call.
  if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
  std::filesystem::current_path(dir_);
}

InScratchFolder::~InScratchFolder() {
  std::filesystem::current_path(before_);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

}  // namespace owlet::testing
