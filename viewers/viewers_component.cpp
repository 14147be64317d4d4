/*
 * Forwards window requests, redraws and control events to the viewers' free functions, passing
 * along the models held here. AddCommands binds menu and control ids to handlers, and its four
 * Show commands go through Open, the same path that callers of the Viewers interface take. Program
 * text goes into the terminal model without a check that its window is open.
 */
#include "viewers/viewers_component.h"

namespace owlet {

void ViewersComponent::Open(WindowId window) {
  switch (window) {
    case WindowId::CogViewer: OpenCogViewer(cx_, cog, listing_); break;
    case WindowId::HubViewer: OpenHubViewer(cx_, hub); break;
    case WindowId::PinWindow: OpenPinViewer(cx_, pin); break;
    case WindowId::Terminal: OpenTerminal(cx_, terminal); break;
    case WindowId::Main: break;
  }
}

// Windows other than the two RAM viewers pass through with nothing done.
void ViewersComponent::LayOut(WindowId window) {
  if (window == WindowId::CogViewer) LayoutCogViewer(cx_, cog);
  if (window == WindowId::HubViewer) LayoutHubViewer(cx_, hub);
}

// The owlet:: prefix is needed: unqualified, the name would find this member, which takes no
// arguments, and the call would not compile.
void ViewersComponent::RefreshCogViewer() { owlet::RefreshCogViewer(cx_, cog, listing_); }

void ViewersComponent::RefreshHubViewer() { HubUpdate(cx_, hub); }

void ViewersComponent::DrawPins(uint32_t states) { owlet::DrawPins(cx_, pin, states); }

void ViewersComponent::DrawAbout() { owlet::DrawAbout(cx_, pin); }

void ViewersComponent::ShowProgramText(const std::string& text) { AppendTerminalText(terminal, text); }

// The handlers capture this, so the component must stay at its address for as long as the table
// may call them.
void ViewersComponent::AddCommands(CommandTable& table) {
  table.Set(MenuId::ShowCogViewer, [this](Context&) { Open(WindowId::CogViewer); });
  table.Set(MenuId::ShowHubViewer, [this](Context&) { Open(WindowId::HubViewer); });
  table.Set(MenuId::ShowPinViewer, [this](Context&) { Open(WindowId::PinWindow); });
  table.Set(MenuId::ShowTerminal, [this](Context&) { Open(WindowId::Terminal); });
  table.Set(MenuId::About, [this](Context& cx) { ShowAbout(cx, pin); });
  table.Set(ControlId::CogList, [this](Context& cx) { CogListEvent(cx, cog); });
  table.Set(ControlId::CogUpdate, [this](Context& cx) { CogUpdate(cx, cog, listing_); });
  table.Set(ControlId::CogValueField, [this](Context&) { CogValueFocus(cog); });
  table.Set(ControlId::HubUpdate, [this](Context& cx) { HubUpdate(cx, hub); });
  table.Set(ControlId::HubFormat, [this](Context& cx) { HubFormatEvent(cx, hub); });
  table.Set(ControlId::HubAddress, [this](Context& cx) { HubAddressEvent(cx, hub); });
  table.Set(ControlId::HubPrevious, [this](Context& cx) { HubPreviousPage(cx, hub); });
  table.Set(ControlId::HubNext, [this](Context& cx) { HubNextPage(cx, hub); });
  table.Set(ControlId::TerminalClear, [this](Context&) { ClearTerminal(terminal); });
}

}  // namespace owlet
