/*
 * Drives MainRestored and compares the order of its steps: take the port back, fetch the source
 * from the IDE window, scan it, restore the tool windows. The fixture supplies window 5 as the IDE
 * and one minimised HubViewer. The tests then vary Auto Mode, the source path and the state of the
 * port, and read the result from the shared log.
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

class MainRestoredTest : public BridgeTest {
protected:
  void SetUp() override {
    BridgeTest::SetUp();
    desk.windows = {{1, "OWLET"}, {5, "Propeller Tool - demo.spin"}};
    desk.clipboard = "fetched";
    ui.windows[WindowId::HubViewer].open = true;
    ui.windows[WindowId::HubViewer].minimised = true;
  }

  // The restore's own steps, without times.
  Log Steps() const {
    Log out;
    for (const std::string& e : log.entries) {
      const std::string what = What(e);
      // The rfind call with position 0 is a starts-with test. No step is a prefix of another, so
      // an entry is kept at most once and the log's order survives.
      for (const char* step : {"port", "SetForeground 5", "MessageBox", "ScanSource", "Restore"}) {
        if (what.rfind(step, 0) == 0) out.push_back(what);
      }
    }
    return out;
  }
};

TEST_F(MainRestoredTest, InAutoModeTakesThePortBackFetchesWhenFetchedAndLoads) {
  struct Case {
    const char* what;
    bool autoMode;
    std::string source;
    Log steps;
  };
  // HubViewer is restored once after the fetch and again after the scan, so the first case expects
  // it twice. Without a fetch only the last restore remains.
  const Case cases[] = {
      {"a fetched source", true, "asmsource.spin",
       {"port open", "SetForeground 5", "Restore HubViewer", "ScanSource asmsource.spin",
        "Restore HubViewer"}},
      {"a file opened from disk: reloaded, not fetched", true, "/home/me/demo.spin",
       {"port open", "ScanSource /home/me/demo.spin", "Restore HubViewer"}},
      {"a cancelled open dialog: nothing to load", true, "", {"port open", "Restore HubViewer"}},
      {"Auto Mode off", false, "asmsource.spin", {"Restore HubViewer"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p.menu.SetChecked(MenuId::AutoMode, c.autoMode);
    p.menu.SetChecked(MenuId::ComOpenClose, false);
    p.st().SourcePath = c.source;
    log.entries.clear();

    MainRestored(cx, desk);

    EXPECT_EQ(Steps(), c.steps);
    EXPECT_EQ(p.st().PortOpen(), c.autoMode);
    EXPECT_EQ(p.menu.Checked(MenuId::ComOpenClose), c.autoMode);
    EXPECT_FALSE(ui.windows[WindowId::HubViewer].minimised);
    ClosePort(cx);
  }
}

TEST_F(MainRestoredTest, OnlyTheFileNamePartTellsAFetchedSource) {
  struct Case {
    std::string source;
    bool fetched;
  };
  // Both kinds of slash end the folder part and surrounding quotes are ignored, but the name left
  // over must match exactly, letter case included.
  const Case cases[] = {
      {"C:\\work\\asmsource.spin", true},
      {"/tmp/owlet/asmsource.spin", true},
      {"\"C:\\work\\asmsource.spin\"", true},
      {"ASMSOURCE.SPIN", false},
      {"asmsource.spin.bak", false},
      {"my asmsource.spin", false},
  };
  p.menu.SetChecked(MenuId::AutoMode, true);
  for (const Case& c : cases) {
    p.st().SourcePath = c.source;
    log.entries.clear();
    MainRestored(cx, desk);
    EXPECT_EQ(LogWith("SetForeground 5").size(), c.fetched ? 1u : 0u) << c.source;
    // Auto Mode has opened the port, and the next case must start with it closed.
    ClosePort(cx);
  }
}

TEST_F(MainRestoredTest, APortThatWillNotOpenStillLetsTheFetchAndLoadRun) {
  ports.device = nullptr;
  p.menu.SetChecked(MenuId::AutoMode, true);
  p.st().SourcePath = "asmsource.spin";
  MainRestored(cx, desk);
  // The extra parentheses keep the commas of the braced list from splitting the macro's arguments.
  EXPECT_EQ(Steps(), (Log{"MessageBox Error / COM port not found", "SetForeground 5",
                          "Restore HubViewer", "ScanSource asmsource.spin", "Restore HubViewer"}));
  EXPECT_FALSE(p.menu.Checked(MenuId::ComOpenClose));
}

TEST_F(MainRestoredTest, APortAlreadyOpenIsKept) {
  p.menu.SetChecked(MenuId::AutoMode, true);
  OpenPort(cx);
  p.st().SourcePath = "demo.spin";
  // Removes the entry of the opening above, so that any port entry found later comes from the
  // restore.
  log.entries.clear();
  MainRestored(cx, desk);
  EXPECT_TRUE(LogWith("port").empty());
  EXPECT_TRUE(p.st().PortOpen());
}

}  // namespace
}  // namespace owlet
