#include <optional>

#include "core/command_table.h"
#include "core/execution.h"
#include "core/program_flow.h"
#include "core/virtual_keys.h"

namespace owlet {

namespace {

bool IsToolWindow(std::optional<WindowId> window) {
  return window.has_value() && *window != WindowId::Main;
}

void DispatchControl(Context& cx, ControlId control, ControlSub sub) {
  // The value field acts only when it has just got the focus.
  if (control == ControlId::CogValueField && sub != ControlSub::GotFocus) return;
  cx.components.commands.Run(cx, control);
}

// The window that has the focus is laid out, whichever window was resized.
void LayOutActiveWindow(Context& cx) {
  const WindowId active = cx.ui.ActiveWindow().value_or(WindowId::Main);
  switch (active) {
    case WindowId::HubViewer:
    case WindowId::CogViewer: cx.components.viewers.LayOut(active); break;
    case WindowId::PinWindow:
      if (cx.st.AboutMode) {
        cx.components.viewers.DrawAbout();
      } else {
        cx.components.viewers.DrawPins(cx.st.CogImage[kInaRegister]);
      }
      break;
    case WindowId::Main: cx.components.mainWindow.FitListing(); break;
    case WindowId::Terminal: break;  // its text and button follow the window by themselves
  }
}

// Shortcuts belong to the main window: a function key in a tool window only
// brings the main window forward, so a second press acts.
void KeyInToolWindow(Context& cx, int key) {
  if (key < kVkF2 || key > kVkF12) return;
  if (IsToolWindow(cx.ui.ActiveWindow())) cx.ui.Activate(WindowId::Main);
}

void CloseActiveWindow(Context& cx) {
  const std::optional<WindowId> active = cx.ui.ActiveWindow();
  if (!active.has_value()) return;  // another program's window has the focus
  if (*active == WindowId::Main) {
    cx.st.QuitFlag = true;
  } else {
    cx.ui.CloseWindow(*active);
  }
}

// The port is read as soon as a report can be complete while one is
// awaited; the 40 ms of the window's timer would hold up every step.
void PaceTimer(Context& cx) {
  if (cx.st.TimerMs == 0) return;  // not started, or shut down
  const int ms = cx.st.PortOpen() && cx.st.RunState != kIdle ? kAwaitingTimerMs : kTimerMs;
  if (ms == cx.st.TimerMs) return;
  cx.st.TimerMs = ms;
  cx.ui.StartTimer(ms);
}

}  // namespace

void Dispatch(Context& cx, const Event& event) {
  switch (event.kind) {
    case EventKind::Menu: cx.components.commands.Run(cx, static_cast<MenuId>(event.item)); break;
    case EventKind::Control:
      DispatchControl(cx, static_cast<ControlId>(event.item), event.sub);
      break;
    case EventKind::TimerTick:
      if (cx.st.PortOpen()) PollKernel(cx);
      break;
    case EventKind::KeyDown: KeyInToolWindow(cx, event.key); break;
    case EventKind::Resized: LayOutActiveWindow(cx); break;
    case EventKind::Minimised:
      if (event.window == WindowId::Main) cx.components.ide.MainMinimised();
      break;
    case EventKind::Restored:
      if (event.window == WindowId::Main) cx.components.ide.MainRestored();
      break;
    case EventKind::CloseRequest: CloseActiveWindow(cx); break;
  }
  PaceTimer(cx);
}

}  // namespace owlet
