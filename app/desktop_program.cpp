/*
 * Ties the program's models to the Qt host and drives the run: construction connects them, Start
 * runs the start-up and then loads any source, RunUntilQuit handles events until QuitFlag is set,
 * and Shutdown comes last.
 */
#include "app/desktop_program.h"

#include <QCoreApplication>

#include "core/program_flow.h"
#include "ide/open_source_file.h"

namespace owlet {

void ConnectHost(QtUiHost& host, Program& program) {
  host.Attach({program.menu(), program.listing(), program.cogViewer(), program.hubViewer(),
               program.pinWindow(), program.terminal()});
  Context& cx = program.cx();
  // The loop ends with the event that set QuitFlag; nothing after it is handled.
  host.SetDispatcher([&cx](const Event& event) {
    if (!cx.st.QuitFlag) Dispatch(cx, event);
  });
}

DesktopProgram::DesktopProgram()
    : host_(clock_), desktop_(host_), program_(host_, clock_, ports_, desktop_) {
  ConnectHost(host_, program_);
}

void DesktopProgram::Start(const std::string& source) {
  host_.RunAsEvent([this] { Startup(program_.cx()); });
  if (!source.empty()) host_.RunAsEvent([this, source] { LoadSourceFile(program_.cx(), source); });
}

// Blocks while no event is pending, so waiting does not spin.
void DesktopProgram::RunUntilQuit() {
  while (!program_.st().QuitFlag) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Qualified because the plain name would find this member.
void DesktopProgram::Shutdown() { owlet::Shutdown(program_.cx()); }

}  // namespace owlet
