#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/kernel_link.h"
#include "core/program_flow.h"
#include "tests/support/test_program.h"

namespace owlet {
namespace {

using testing::RecordingComponents;
using testing::RecordingUiHost;
using testing::TestProgram;
using Strings = std::vector<std::string>;

constexpr Geometry kPinWindowAsBuilt{5, 5, 330, 250};

// Components whose settings file holds values, whose pin window opens at a
// fixed size, and whose layouts note the geometry their window had then.
class SettingsComponents : public RecordingComponents {
public:
  SettingsComponents(DebugState& st, RecordingUiHost& ui, std::function<void(DebugState&)> settings)
      : st_(st), ui_(ui), settings_(std::move(settings)) {}

  // The callback must run here and not before Startup, because Startup resets the record first and
  // would wipe values set earlier.
  void ReadSettings(const std::string& path) override {
    RecordingComponents::ReadSettings(path);
    settings_(st_);
  }
  void Open(WindowId window) override {
    RecordingComponents::Open(window);
    // Only the pin window is given a size by this class, so a test can tell which parts of its
    // final geometry came from the settings.
    if (window != WindowId::PinWindow) return;
    ui_.OpenWindow(WindowId::PinWindow);
    ui_.SetGeometry(WindowId::PinWindow, kPinWindowAsBuilt);
  }
  void FitListing() override {
    RecordingComponents::FitListing();
    // FitListing is the main window's layout step and takes no window argument, so its geometry is
    // stored under Main by hand.
    laidOut[WindowId::Main] = ui_.GetGeometry(WindowId::Main);
  }
  void LayOut(WindowId window) override {
    RecordingComponents::LayOut(window);
    laidOut[window] = ui_.GetGeometry(window);
  }

  std::map<WindowId, Geometry> laidOut;

private:
  DebugState& st_;
  RecordingUiHost& ui_;
  std::function<void(DebugState&)> settings_;
};

// The member order matters: p is built first, because components keeps references to its state and
// UI, and cx then refers to both. Tests must pass this cx; the one inside p leads to p's own
// components, which know nothing of the settings.
struct SettingsProgram {
  explicit SettingsProgram(std::function<void(DebugState&)> settings)
      : components(p.st(), p.ui, std::move(settings)) {}
  TestProgram p;
  SettingsComponents components;
  Context cx{p.st(), p.ui, p.clock, p.ports, p.menu, components};
};

TEST(Startup, WithoutSettingsStartsWithTheDefaults) {
  TestProgram p;
  // Whatever the record held before, start-up begins afresh.
  p.st().ComNr = 3;
  p.st().CogImage[5] = 7;
  p.st().WinMode = 0;
  Startup(p.cx);
  EXPECT_EQ(p.components.calls, (Strings{"ReadSettings OWLET.ini", "BuildMainWindow", "FinishMenus"}));
  EXPECT_TRUE(p.menu.Checked(MenuId::AutoMode));
  EXPECT_TRUE(p.menu.Checked(MenuId::FontSize10));
  EXPECT_TRUE(p.menu.Checked(MenuId::ViewersOnTop));
  EXPECT_FALSE(p.menu.Checked(MenuId::ComOpenClose));
  EXPECT_GE(p.ui.modelChanges[ModelId::Menu], 1);
  // 6 is the default number, so the 3 written above did not survive the reset.
  EXPECT_EQ(p.st().ComNr, 6);
  EXPECT_EQ(p.st().CogImage[5], 0u);
  EXPECT_EQ(p.st().ListingFont.face, "Parallax");
  EXPECT_EQ(p.st().ListingFont.size, 10);
  EXPECT_EQ(p.ui.windows[WindowId::Main].geometry, Geometry{});  // as built
  EXPECT_EQ(p.ui.status[1], "Press F2 to connect");
  EXPECT_EQ(p.ui.timerMs, 40);
  // Start-up must not reach for the port; opening it is left to a later request.
  EXPECT_TRUE(p.ports.requests.empty());
  EXPECT_FALSE(p.st().PortOpen());
}

TEST(Startup, SettingsPlaceTheWindowsAndSetTheChecks) {
  SettingsProgram s([](DebugState& st) {
    st.ComNr = 7;
    st.AutoDis = 0;
    // 7 = 1 + 2 + 4 selects the hub viewer, the COG RAM viewer and the pin window. It is below 64,
    // so the viewers are not on top.
    st.WinMode = 7;  // all three viewers, not on top
    st.WinLeft = 10, st.WinTop = 20, st.WinWidth = 800, st.WinHeight = 600;
    st.HubLeft = 30, st.HubTop = 40, st.HubWidth = 500, st.HubHeight = 400;
    st.CogLeft = 50, st.CogTop = 60;  // no width: the COG RAM viewer keeps its size
    st.PinLeft = 300, st.PinTop = 44;
  });
  Startup(s.cx);
  EXPECT_EQ(s.components.calls,
            (Strings{"ReadSettings OWLET.ini", "BuildMainWindow", "FinishMenus", "FitListing",
                     "Open HubViewer", "LayOut HubViewer", "Open CogViewer", "LayOut CogViewer",
                     "Open PinWindow"}));
  EXPECT_EQ(s.components.laidOut[WindowId::Main], (Geometry{10, 20, 800, 600}));
  EXPECT_EQ(s.components.laidOut[WindowId::HubViewer], (Geometry{30, 40, 500, 400}));
  // Left and top are set to 50 and 60, but without a width the saved place is not applied, and the
  // layout sees an empty geometry.
  EXPECT_EQ(s.components.laidOut[WindowId::CogViewer], Geometry{});
  // Left and top come from the settings (300, 44), while 330 by 250 is still the size from
  // kPinWindowAsBuilt.
  EXPECT_EQ(s.p.ui.windows[WindowId::PinWindow].geometry, (Geometry{300, 44, 330, 250}));
  EXPECT_FALSE(s.p.menu.Checked(MenuId::AutoMode));
  EXPECT_FALSE(s.p.menu.Checked(MenuId::ViewersOnTop));
  EXPECT_TRUE(s.p.menu.Checked(MenuId::FontSize10));
  EXPECT_EQ(s.p.st().ComNr, 7);
  EXPECT_FALSE(s.p.st().PortOpen());
  EXPECT_EQ(s.p.ui.status[1], "Press F2 to connect");
  EXPECT_EQ(s.p.ui.timerMs, 40);
}

TEST(Startup, EachViewerBitOpensItsWindowOnly) {
  struct Case {
    int32_t winMode;
    Strings opened;
  };
  // One bit is set per case: 1, 2, 4 and 8 each open one window, and 64, the on-top setting, opens
  // none. The pin window and the terminal have no layout call after they open.
  const Case cases[] = {
      {1, {"Open HubViewer", "LayOut HubViewer"}},
      {2, {"Open CogViewer", "LayOut CogViewer"}},
      {4, {"Open PinWindow"}},
      {8, {"Open Terminal"}},
      {64, {}},
  };
  for (const Case& c : cases) {
    SettingsProgram s([&](DebugState& st) {
      st.WinMode = c.winMode;
      // These places are set in every case, which shows that a saved place alone does not open a
      // window.
      st.CogLeft = 50, st.CogTop = 60, st.CogWidth = 400, st.CogHeight = 300;
      st.TermLeft = 70, st.TermTop = 80, st.TermWidth = 500, st.TermHeight = 150;
    });
    Startup(s.cx);
    Strings expected{"ReadSettings OWLET.ini", "BuildMainWindow", "FinishMenus"};
    expected.insert(expected.end(), c.opened.begin(), c.opened.end());
    EXPECT_EQ(s.components.calls, expected);
    if (c.winMode == 2) {
      EXPECT_EQ(s.components.laidOut[WindowId::CogViewer], (Geometry{50, 60, 400, 300}));
    }
    if (c.winMode == 4) {
      // No saved place: the pin window stays where it was built.
      EXPECT_EQ(s.p.ui.windows[WindowId::PinWindow].geometry, kPinWindowAsBuilt);
    }
    if (c.winMode == 8) {
      EXPECT_EQ(s.p.ui.windows[WindowId::Terminal].geometry, (Geometry{70, 80, 500, 150}));
    }
  }
}

// The cases fit a right shift by 6 that keeps the sign, followed by a test for non-zero: 63 gives
// 0 and is off, 64 gives 1, 128 gives 2 and -1 stays -1, all on. Testing bit 6 alone would fail
// for 128, and a test for values above 63 would fail for the negative ones.
TEST(Startup, ViewersOnTopFollowsWinModeShiftedWithItsSign) {
  struct Case {
    int32_t winMode;
    bool onTop;
  };
  for (const Case c : {Case{64, true}, Case{63, false}, Case{0, false}, Case{128, true},
                       Case{65, true}, Case{-64, true}, Case{-1, true}}) {
    SettingsProgram s([&](DebugState& st) { st.WinMode = c.winMode; });
    Startup(s.cx);
    EXPECT_EQ(s.p.menu.Checked(MenuId::ViewersOnTop), c.onTop) << c.winMode;
  }
}

TEST(Shutdown, ClosesThePortStopsTheTimerAndClosesTheWindows) {
  TestProgram p;
  Startup(p.cx);
  OpenPort(p.cx);
  for (WindowId w : {WindowId::CogViewer, WindowId::HubViewer, WindowId::PinWindow}) {
    p.ui.OpenWindow(w);
  }
  // Counted after all the set-up, so that any component call made by Shutdown itself would show as
  // a difference.
  const size_t before = p.components.calls.size();
  Shutdown(p.cx);
  EXPECT_EQ(p.ports.openCount, 0);
  EXPECT_EQ(p.ui.timerMs, 0);
  for (auto& [window, record] : p.ui.windows) EXPECT_FALSE(record.open);
  EXPECT_EQ(p.components.calls.size(), before);  // the settings are not written
  // This covers the whole test: neither opening the port nor closing it may put a byte on the
  // line.
  EXPECT_TRUE(p.line.sent.empty());
}

}  // namespace
}  // namespace owlet
