#pragma once
// A program context for tests: the state record, a virtual clock, the
// recording window host, a scripted serial line and recording components.

#include <memory>

#include "core/context.h"
#include "core/virtual_clock.h"
#include "tests/support/recording_components.h"
#include "tests/support/recording_ui_host.h"
#include "tests/support/scripted_serial.h"

namespace owlet::testing {

struct TestProgram {
  std::unique_ptr<DebugState> state = std::make_unique<DebugState>();
  VirtualClock clock;
  RecordingUiHost ui{clock};
  ScriptedSerial line{clock};
  ScriptedOpener ports;
  MenuModel menu;
  RecordingComponents components;
  Context cx{*state, ui, clock, ports, menu, components};

  TestProgram() {
    ports.device = &line;
    ui.Watch(menu.Changed, ModelId::Menu);
  }
  DebugState& st() { return *state; }
};

}  // namespace owlet::testing
