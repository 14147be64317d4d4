#pragma once
// What every operation of the program works on: the state record and the
// interfaces to the outside (windows, clock, serial devices) and to the
// other components.

#include "core/clock.h"
#include "core/debug_state.h"
#include "core/parts.h"
#include "core/serial_port.h"
#include "core/menu.h"
#include "core/ui_host.h"

namespace owlet {

struct Context {
  DebugState& st;
  UiHost& ui;
  Clock& clock;
  SerialPortOpener& ports;
  MenuModel& menu;
  Parts& parts;
};

}  // namespace owlet
