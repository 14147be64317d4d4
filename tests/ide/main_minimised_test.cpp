/*
 * Checks what MainMinimised does and in which order, using the log that the port and the windows
 * write to. In Auto Mode an open port is closed first, then the open tool windows are minimised,
 * while the main window's own flag stays untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kernel_link.h"
#include "ide/ide_bridge.h"
#include "tests/ide/bridge_fixture.h"

namespace owlet {
namespace {

using testing::BridgeTest;
using Log = std::vector<std::string>;

TEST_F(BridgeTest, MainMinimisedReleasesThePortOnlyInAutoMode) {
  struct Case {
    const char* what;
    bool autoMode;
    bool portOpen;
    Log log;
    bool portCheck;
  };
  const Case cases[] = {
      {"Auto Mode with the port open", true, true,
       {"0 port closed", "0 Minimise HubViewer", "0 Minimise CogViewer", "0 Minimise PinWindow"},
       false},
      {"Auto Mode with the port closed", true, false,
       {"0 Minimise HubViewer", "0 Minimise CogViewer", "0 Minimise PinWindow"}, true},
      {"Auto Mode off", false, true,
       {"0 Minimise HubViewer", "0 Minimise CogViewer", "0 Minimise PinWindow"}, true},
  };
  for (const Case& c : cases) {
    for (WindowId w : {WindowId::HubViewer, WindowId::CogViewer, WindowId::PinWindow}) {
      ui.windows[w] = {};
      ui.windows[w].open = true;
    }
    p.menu.SetChecked(MenuId::AutoMode, c.autoMode);
    if (c.portOpen) OpenPort(cx);
    // The tick is forced on even where the port is closed. It must survive the second case, which
    // shows that an actual close clears it and not Auto Mode alone.
    p.menu.SetChecked(MenuId::ComOpenClose, true);
    log.entries.clear();

    MainMinimised(cx, desk);

    EXPECT_EQ(log.entries, c.log) << c.what;
    EXPECT_EQ(p.st().PortOpen(), c.portOpen && !c.autoMode) << c.what;
    EXPECT_EQ(p.menu.Checked(MenuId::ComOpenClose), c.portCheck) << c.what;
    EXPECT_FALSE(ui.windows[WindowId::Main].minimised) << c.what;
    // The third case leaves the port open, so it is closed here to give every case the same start.
    ClosePort(cx);
  }
}

TEST_F(BridgeTest, MainMinimisedSkipsToolWindowsThatAreNotOpen) {
  ui.windows[WindowId::CogViewer].open = true;
  MainMinimised(cx, desk);
  EXPECT_EQ(log.entries, Log{"0 Minimise CogViewer"});
}

}  // namespace
}  // namespace owlet
