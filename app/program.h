#pragma once
// The program put together: the state record, the menu model and the
// components, each reached by the core through its own small interface, and
// the dispatch table that each component adds its commands to.

#include <memory>

#include "core/command_table.h"
#include "core/context.h"
#include "ide/ide_component.h"
#include "listing/listing_component.h"
#include "settings/settings_component.h"
#include "ui/main_window_component.h"
#include "viewers/viewers_component.h"

namespace owlet {

class Program {
public:
  // desktop: the other programs' windows, for the IDE bridge.
  Program(UiHost& ui, Clock& clock, SerialPortOpener& ports, Desktop& desktop);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Context& cx() { return cx_; }
  DebugState& st() { return *state_; }
  MenuModel& menu() { return menu_; }
  Listing& listing() { return listing_; }
  CogViewer& cogViewer() { return viewers_.cog; }
  HubViewer& hubViewer() { return viewers_.hub; }
  PinWindow& pinWindow() { return viewers_.pin; }
  Terminal& terminal() { return viewers_.terminal; }
  Viewers& viewers() { return viewers_; }

private:
  std::unique_ptr<DebugState> state_;  // allocated once, for the whole run
  MenuModel menu_;
  Listing listing_;
  ListingComponent listingPart_;
  ViewersComponent viewers_;
  SettingsComponent settings_;
  IdeComponent ide_;
  MainWindowComponent mainWindow_;
  CommandTable commands_;
  Context cx_;
};

}  // namespace owlet
