#include "core/kernel_link.h"
#include "core/program_flow.h"
#include "core/settings_path.h"

namespace owlet {

namespace {

void SetStartChecks(Context& cx) {
  cx.menu.SetChecked(MenuId::AutoMode, cx.st.AutoDis != 0);
  cx.menu.SetChecked(MenuId::FontSize10, true);
  // An arithmetic shift: a negative WinMode keeps the viewers on top.
  cx.menu.SetChecked(MenuId::ViewersOnTop, (cx.st.WinMode >> kViewersOnTopShift) != 0);
}

// A tool window opened at start gets the geometry the settings saved for it.
// A width of 0 means none was saved, so the window keeps the one it was
// created with; the pin window has a fixed size, and only its place is saved.
void RestoreToolWindow(Context& cx, WindowId window) {
  const DebugState& st = cx.st;
  switch (window) {
    case WindowId::HubViewer:
      if (st.HubWidth > 0) cx.ui.SetGeometry(window, {st.HubLeft, st.HubTop, st.HubWidth, st.HubHeight});
      cx.components.viewers.LayOut(window);
      break;
    case WindowId::CogViewer:
      if (st.CogWidth > 0) cx.ui.SetGeometry(window, {st.CogLeft, st.CogTop, st.CogWidth, st.CogHeight});
      cx.components.viewers.LayOut(window);
      break;
    case WindowId::Terminal:
      if (st.TermWidth > 0) cx.ui.SetGeometry(window, {st.TermLeft, st.TermTop, st.TermWidth, st.TermHeight});
      break;
    case WindowId::PinWindow:
      if (st.PinLeft > 0) {
        Geometry g = cx.ui.GetGeometry(window);
        g.Left = st.PinLeft;
        g.Top = st.PinTop;
        cx.ui.SetGeometry(window, g);
      }
      break;
    case WindowId::Main: break;
  }
}

// The windows as the saved settings left them.
void RestoreWindows(Context& cx) {
  DebugState& st = cx.st;
  if (st.WinWidth > 0) {
    cx.ui.SetGeometry(WindowId::Main, {st.WinLeft, st.WinTop, st.WinWidth, st.WinHeight});
    cx.components.mainWindow.FitListing();
  }
  for (const ToolWindow& t : kToolWindows) {
    if ((st.WinMode & t.winModeBit) == 0) continue;
    cx.components.viewers.Open(t.id);
    RestoreToolWindow(cx, t.id);
  }
}

}  // namespace

void Startup(Context& cx) {
  // A fresh record: zeroed tables, the start values of every field, the
  // "Parallax" font at size 10 and the fixed register names.
  cx.st = DebugState{};
  cx.components.settings.ReadSettings(SettingsPath(cx.st));
  cx.components.mainWindow.BuildMainWindow();
  cx.components.mainWindow.FinishMenus();
  SetStartChecks(cx);
  RestoreWindows(cx);
  cx.ui.SetStatusText(1, "Press F2 to connect");
  // The port stays closed until the user asks for it.
  cx.ui.StartTimer(kTimerMs);
  cx.st.TimerMs = kTimerMs;
}

void Shutdown(Context& cx) {
  ClosePort(cx);
  cx.ui.StopTimer();
  cx.st.TimerMs = 0;
  for (const ToolWindow& t : kToolWindows) {
    if (cx.ui.IsOpen(t.id)) cx.ui.CloseWindow(t.id);
  }
  cx.ui.CloseWindow(WindowId::Main);
}

}  // namespace owlet
