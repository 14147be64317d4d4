#pragma once
// Program events: what the window system reports, in the form the
// dispatcher hands them on. Each is handled to its end before the next.

#include "core/menu.h"
#include "core/ui_host.h"

namespace owlet {

enum class EventKind {
  Menu,          // a menu command or its keyboard shortcut (item = MenuId)
  Control,       // an event of a control (item = ControlId, sub = ControlSub)
  TimerTick,     // the 40 ms timer
  KeyDown,       // a key pressed while a tool window has the focus (sub = virtual key code)
  Resized,       // one of the program's windows was resized
  Minimised,     // a window was minimised (window says which)
  Restored,      // a window went back to its normal size (window says which)
  CloseRequest,  // the close box, the system menu's Close or the keyboard's close command
};

enum class ControlId {
  Listing,        // any event of the listing: a click, a check box, the selection
  CogList,        // any event of the COG RAM viewer's list
  CogUpdate,      // the COG RAM viewer's "Update" button
  CogValueField,  // the COG RAM viewer's edit field
  HubUpdate,      // the Main RAM viewer's "Update" button
  HubFormat,      // the Main RAM viewer's format list
  HubAddress,     // the Main RAM viewer's address field
  HubPrevious,    // "<"
  HubNext,        // ">"
  TerminalClear,  // the Terminal's "Clear" button
};

constexpr int kControlIds = static_cast<int>(ControlId::TerminalClear) + 1;

enum class ControlSub {
  Other,
  GotFocus,  // the control has just got the keyboard focus
};

struct Event {
  EventKind kind = EventKind::Menu;
  WindowId window = WindowId::Main;
  int item = 0;
  ControlSub sub = ControlSub::Other;
  int key = 0;  // virtual key code for KeyDown (core/virtual_keys.h)

  static Event MenuCommand(MenuId id) { return {EventKind::Menu, WindowId::Main, static_cast<int>(id)}; }
  static Event ControlEvent(WindowId w, ControlId c, ControlSub s = ControlSub::Other) {
    return {EventKind::Control, w, static_cast<int>(c), s};
  }
  static Event Of(EventKind kind, WindowId w) { return {kind, w}; }
  static Event Key(WindowId w, int virtualKey) { return {EventKind::KeyDown, w, 0, ControlSub::Other, virtualKey}; }
};

}  // namespace owlet
