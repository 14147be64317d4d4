#include "core/kernel_link.h"
#include "core/program_flow.h"
#include "core/settings_path.h"

namespace owlet {

namespace {

constexpr int kTimerMs = 40;
constexpr int32_t kHubViewerBit = 1;
constexpr int32_t kCogViewerBit = 2;
constexpr int32_t kPinViewerBit = 4;
constexpr int kViewersOnTopShift = 6;

void SetStartChecks(Context& cx) {
  cx.menu.SetChecked(MenuId::AutoMode, cx.st.AutoDis != 0);
  cx.menu.SetChecked(MenuId::FontSize10, true);
  // An arithmetic shift: a negative WinMode keeps the viewers on top.
  cx.menu.SetChecked(MenuId::ViewersOnTop, (cx.st.WinMode >> kViewersOnTopShift) != 0);
}

// The windows as the saved settings left them. A width of 0 means no
// geometry was saved, so the window keeps the one it was built with.
void RestoreWindows(Context& cx) {
  DebugState& st = cx.st;
  if (st.WinWidth > 0) {
    cx.ui.SetGeometry(WindowId::Main, {st.WinLeft, st.WinTop, st.WinWidth, st.WinHeight});
    cx.parts.mainWindow.FitListing();
  }
  if ((st.WinMode & kHubViewerBit) != 0) {
    cx.parts.viewers.Open(WindowId::HubViewer);
    if (st.HubWidth > 0) {
      cx.ui.SetGeometry(WindowId::HubViewer, {st.HubLeft, st.HubTop, st.HubWidth, st.HubHeight});
    }
    cx.parts.viewers.LayOut(WindowId::HubViewer);
  }
  if ((st.WinMode & kCogViewerBit) != 0) {
    cx.parts.viewers.Open(WindowId::CogViewer);
    if (st.CogWidth > 0) {
      cx.ui.SetGeometry(WindowId::CogViewer, {st.CogLeft, st.CogTop, st.CogWidth, st.CogHeight});
    }
    cx.parts.viewers.LayOut(WindowId::CogViewer);
  }
  if ((st.WinMode & kPinViewerBit) != 0) {
    cx.parts.viewers.Open(WindowId::PinWindow);
    if (st.PinLeft > 0) {
      // The pin window has a fixed size; only its place is saved.
      Geometry g = cx.ui.GetGeometry(WindowId::PinWindow);
      g.Left = st.PinLeft;
      g.Top = st.PinTop;
      cx.ui.SetGeometry(WindowId::PinWindow, g);
    }
  }
}

}  // namespace

void Startup(Context& cx) {
  // A fresh record: zeroed tables, the start values of every field, the
  // "Parallax" font at size 10 and the fixed register names.
  cx.st = DebugState{};
  cx.parts.settings.ReadSettings(SettingsPath(cx.st));
  cx.parts.mainWindow.BuildMainWindow();
  cx.parts.mainWindow.FinishMenus();
  SetStartChecks(cx);
  RestoreWindows(cx);
  cx.ui.SetStatusText(1, "Press F2 to connect");
  // The port stays closed until the user asks for it.
  cx.ui.StartTimer(kTimerMs);
}

void Shutdown(Context& cx) {
  ClosePort(cx);
  cx.ui.StopTimer();
  for (WindowId w : {WindowId::CogViewer, WindowId::HubViewer, WindowId::PinWindow}) {
    if (cx.ui.IsOpen(w)) cx.ui.CloseWindow(w);
  }
  cx.ui.CloseWindow(WindowId::Main);
}

}  // namespace owlet
