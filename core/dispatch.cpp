#include <optional>

#include "core/execution.h"
#include "core/kernel_link.h"
#include "core/program_flow.h"

namespace owlet {

namespace {

constexpr int kFirstToolWindowKey = 113;  // F2
constexpr int kLastToolWindowKey = 123;   // F12

bool IsToolWindow(std::optional<WindowId> window) {
  return window.has_value() && *window != WindowId::Main;
}

void DispatchMenu(Context& cx, MenuId item) {
  Parts& parts = cx.parts;
  switch (item) {
    case MenuId::GetAsmCode: parts.GetAsmCode(); break;
    case MenuId::UploadCode: parts.UploadCode(); break;
    case MenuId::OpenSourceFile: parts.OpenSourceFile(); break;
    case MenuId::FontSize10: parts.FontSize(10); break;
    case MenuId::FontSize12: parts.FontSize(12); break;
    case MenuId::FontSize14: parts.FontSize(14); break;
    case MenuId::SaveSettings: parts.SaveSettings(cx.st.ProgramDir + "OWLET.ini"); break;
    case MenuId::Quit: cx.st.QuitFlag = true; break;
    case MenuId::Run: Run(cx); break;
    case MenuId::Stop: Stop(cx); break;
    case MenuId::Step: Step(cx); break;
    case MenuId::StepOver: StepOver(cx); break;
    case MenuId::SetAddress: parts.SetAddress(); break;
    case MenuId::ToggleBreakpoint: parts.ToggleBreakpoint(); break;
    case MenuId::ToggleWatchpoint: parts.ToggleWatchpoint(); break;
    case MenuId::ClearAllBreakpoints: parts.ClearAllBreakpoints(); break;
    case MenuId::ShowCogViewer: parts.OpenCogViewer(); break;
    case MenuId::ShowHubViewer: parts.OpenHubViewer(); break;
    case MenuId::ShowPinViewer: parts.OpenPinViewer(); break;
    case MenuId::ViewersOnTop: parts.ViewersOnTop(); break;
    case MenuId::ComPort: ComPort(cx); break;
    case MenuId::ComOpenClose: ComOpenClose(cx); break;
    case MenuId::AutoMode: parts.AutoMode(); break;
    case MenuId::UsersManual: parts.UsersManual(); break;
    case MenuId::About: parts.ShowAbout(); break;
    case MenuId::Website: parts.Website(); break;
  }
}

void DispatchControl(Context& cx, ControlId control, ControlSub sub) {
  Parts& parts = cx.parts;
  switch (control) {
    case ControlId::Listing: parts.ListingEvent(); break;
    case ControlId::CogList: parts.CogListEvent(); break;
    case ControlId::CogUpdate: parts.CogUpdate(); break;
    case ControlId::CogValueField:
      if (sub == ControlSub::GotFocus) parts.CogValueFocus();
      break;
    case ControlId::HubUpdate: parts.HubUpdate(); break;
    case ControlId::HubFormat: parts.HubFormatEvent(); break;
    case ControlId::HubAddress: parts.HubAddressEvent(); break;
    case ControlId::HubPrevious: parts.HubPreviousPage(); break;
    case ControlId::HubNext: parts.HubNextPage(); break;
  }
}

// The window that has the focus is laid out, whichever window was resized.
void LayOutActiveWindow(Context& cx) {
  switch (cx.ui.ActiveWindow().value_or(WindowId::Main)) {
    case WindowId::HubViewer: cx.parts.LayoutHubViewer(); break;
    case WindowId::CogViewer: cx.parts.LayoutCogViewer(); break;
    case WindowId::PinWindow:
      if (cx.st.AboutMode) {
        cx.parts.DrawAbout();
      } else {
        cx.parts.DrawPins(cx.st.CogImage[kInaRegister]);
      }
      break;
    case WindowId::Main: cx.parts.FitListing(); break;
  }
}

// Shortcuts belong to the main window: a function key in a tool window only
// brings the main window forward, so a second press acts.
void KeyInToolWindow(Context& cx, int key) {
  if (key < kFirstToolWindowKey || key > kLastToolWindowKey) return;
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

}  // namespace

void Dispatch(Context& cx, const Event& event) {
  switch (event.kind) {
    case EventKind::Menu: DispatchMenu(cx, static_cast<MenuId>(event.item)); break;
    case EventKind::Control:
      DispatchControl(cx, static_cast<ControlId>(event.item), event.sub);
      break;
    case EventKind::TimerTick:
      if (cx.st.PortOpen()) PollKernel(cx);
      break;
    case EventKind::KeyDown: KeyInToolWindow(cx, event.key); break;
    case EventKind::Resized: LayOutActiveWindow(cx); break;
    case EventKind::Minimised:
      if (event.window == WindowId::Main) cx.parts.MainMinimised();
      break;
    case EventKind::Restored:
      if (event.window == WindowId::Main) cx.parts.MainRestored();
      break;
    case EventKind::CloseRequest: CloseActiveWindow(cx); break;
  }
}

}  // namespace owlet
