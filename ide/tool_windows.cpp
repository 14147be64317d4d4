#include "ide/tool_windows.h"

namespace owlet {

namespace {

constexpr WindowId kToolWindows[] = {WindowId::HubViewer, WindowId::CogViewer,
                                     WindowId::PinWindow};

}  // namespace

void MinimiseToolWindows(Context& cx) {
  for (WindowId w : kToolWindows) {
    if (cx.ui.IsOpen(w)) cx.ui.Minimise(w);
  }
}

void RestoreToolWindows(Context& cx) {
  for (WindowId w : kToolWindows) {
    if (cx.ui.IsOpen(w)) cx.ui.Restore(w);
  }
}

}  // namespace owlet
