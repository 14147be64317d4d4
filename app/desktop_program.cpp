#include "app/desktop_program.h"

#include <QCoreApplication>

#include "core/program_flow.h"

namespace owlet {

DesktopProgram::DesktopProgram()
    : host_(clock_), desktop_(host_), program_(host_, clock_, ports_, desktop_) {
  host_.Attach({program_.menu(), program_.listing(), program_.cogViewer(), program_.hubViewer(),
                program_.pinWindow()});
  Context& cx = program_.cx();
  // The loop ends with the event that set QuitFlag; nothing after it is handled.
  host_.SetDispatcher([&cx](const Event& event) {
    if (!cx.st.QuitFlag) Dispatch(cx, event);
  });
}

void DesktopProgram::Start() {
  host_.RunAsEvent([this] { Startup(program_.cx()); });
}

void DesktopProgram::RunUntilQuit() {
  while (!program_.st().QuitFlag) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void DesktopProgram::Shutdown() { owlet::Shutdown(program_.cx()); }

}  // namespace owlet
