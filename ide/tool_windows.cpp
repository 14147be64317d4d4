/*
 * Asks for each window's open state afresh in both passes, so one closed in between is not
 * restored.
 */
#include "ide/tool_windows.h"

namespace owlet {

void MinimiseToolWindows(Context& cx) {
  for (const ToolWindow& t : kToolWindows) {
    if (cx.ui.IsOpen(t.id)) cx.ui.Minimise(t.id);
  }
}

void RestoreToolWindows(Context& cx) {
  for (const ToolWindow& t : kToolWindows) {
    if (cx.ui.IsOpen(t.id)) cx.ui.Restore(t.id);
  }
}

}  // namespace owlet
