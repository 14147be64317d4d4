#pragma once
// What every operation of the program works on: the state record, the
// interfaces to the outside (windows, clock, serial devices), the menu and
// the other components.

#include "core/clock.h"
#include "core/debug_state.h"
#include "core/components.h"
#include "core/menu.h"
#include "core/serial_port.h"
#include "core/ui_host.h"

namespace owlet {

struct Context {
  DebugState& st;
  UiHost& ui;
  Clock& clock;
  SerialPortOpener& ports;
  MenuModel& menu;
  Components components;
};

}  // namespace owlet
