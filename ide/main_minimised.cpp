#include "core/kernel_link.h"
#include "ide/ide_bridge.h"
#include "ide/tool_windows.h"

namespace owlet {

void MainMinimised(Context& cx, Desktop& /*desktop*/) {
  // In Auto Mode the port is released for the IDE, which loads through it
  // while OWLET is out of the way.
  if (cx.menu.Checked(MenuId::AutoMode) && cx.st.PortOpen()) {
    SetPortCheck(cx, false);
    ClosePort(cx);
  }
  MinimiseToolWindows(cx);
}

}  // namespace owlet
