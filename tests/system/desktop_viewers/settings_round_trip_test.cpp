// "&SaveSettings" on a real display with a window manager: the windows are
// moved and sized, saved, and a fresh program started in the same folder
// finds each of them where it was, the Terminal too. A pin window saved at
// left 0 comes back at its built-in place.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <map>
#include <sstream>

#include "core/posix/posix_clock.h"
#include "core/posix/posix_serial_port.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/desktop_session.h"
#include "tests/support/hosted_program.h"
#include "tests/support/qt_app.h"

namespace owlet {
namespace {

using testing::HostedProgram;
using testing::InScratchFolder;
using testing::PumpUntil;

const auto kPump = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); };

const WindowId kWindows[] = {WindowId::Main, WindowId::HubViewer, WindowId::CogViewer, WindowId::PinWindow,
                             WindowId::Terminal};

// What the window system shows: the frame's outer top-left corner and the client size.
struct Shown {
  QPoint frame;
  QSize client;
  bool operator==(const Shown&) const = default;
};

Shown ShownOf(QWidget* w) { return {w->frameGeometry().topLeft(), w->geometry().size()}; }

std::string Text(const Geometry& g) {
  std::ostringstream out;
  out << g.Left << "," << g.Top << " " << g.Width << "x" << g.Height;
  return out.str();
}

std::string Text(const Shown& s) {
  std::ostringstream out;
  out << s.frame.x() << "," << s.frame.y() << " " << s.client.width() << "x" << s.client.height();
  return out.str();
}

// Waits until the window manager has placed every open window and nothing
// moves any more.
void SettleWindows(HostedProgram& owlet) {
  std::map<WindowId, Shown> last;
  int stable = 0;
  PumpUntil(
      [&] {
        std::map<WindowId, Shown> now;
        for (WindowId id : kWindows) {
          if (QWidget* w = owlet.Window(id)) now[id] = ShownOf(w);
        }
        stable = now == last ? stable + 1 : 0;
        last = now;
        return stable >= 20;
      },
      3000, kPump);
}

bool Exposed(HostedProgram& owlet) {
  for (WindowId id : kWindows) {
    QWidget* w = owlet.Window(id);
    if (!w || !QTest::qWaitForWindowExposed(w)) return false;
  }
  return true;
}

TEST(SettingsOnTheDesktop, SavedWindowsComeBackWhereTheyWereAndAPinWindowAtLeftZeroAtItsBuiltInPlace) {
  const std::string missing = testing::DesktopMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  testing::TestApp(false);
  InScratchFolder folder;
  PosixClock clock;
  PosixSerialPortOpener ports;

  // Negative places for the main window and the Main RAM viewer; the pin
  // window at the left edge.
  const std::map<WindowId, Geometry> wanted = {
      {WindowId::Main, {-12, -9, 700, 540}},
      {WindowId::HubViewer, {-25, 600, 330, 260}},
      {WindowId::CogViewer, {880, 30, 320, 420}},
      {WindowId::PinWindow, {0, 520, 244, 156}},
      {WindowId::Terminal, {420, 610, 350, 150}},
  };
  std::map<WindowId, Geometry> reported;
  std::map<WindowId, Shown> shown;
  {
    HostedProgram owlet(clock, ports);
    for (MenuId item : {MenuId::ShowHubViewer, MenuId::ShowCogViewer, MenuId::ShowPinViewer, MenuId::ShowTerminal})
      owlet.Choose(item);
    ASSERT_TRUE(Exposed(owlet));
    SettleWindows(owlet);
    for (const auto& [id, g] : wanted) {
      QWidget* w = owlet.Window(id);
      w->move(g.Left, g.Top);
      w->resize(g.Width, g.Height);
    }
    SettleWindows(owlet);
    for (WindowId id : kWindows) {
      reported[id] = owlet.host().GetGeometry(id);
      shown[id] = ShownOf(owlet.Window(id));
      // The program reports what the window system shows, in the geometry convention.
      EXPECT_EQ(Text(shown[id]), Text(reported[id])) << static_cast<int>(id);
      RecordProperty("saved_" + std::to_string(static_cast<int>(id)), Text(shown[id]));
    }
    QMainWindow* main = owlet.host().MainWindowWidget();
    EXPECT_GT(main->menuBar()->height(), 0);
    EXPECT_LT(main->centralWidget()->geometry().bottom(), reported[WindowId::Main].Height)
        << "the main window's Height counts its menu bar";
    owlet.Choose(MenuId::SaveSettings);
  }

  const std::string ini = testing::ReadFile("OWLET.ini");
  for (const auto& [id, prefix] : {std::pair{WindowId::Main, "Win"}, {WindowId::HubViewer, "Hub"},
                                   {WindowId::CogViewer, "Cog"}, {WindowId::Terminal, "Term"}}) {
    const Geometry& g = reported[id];
    for (const auto& [key, value] : {std::pair{"Left", g.Left}, {"Top", g.Top}, {"Width", g.Width},
                                     {"Height", g.Height}}) {
      EXPECT_NE(ini.find(std::string("\r\n") + prefix + key + "=" + std::to_string(value) + "\r\n"),
                std::string::npos)
          << prefix << key << " in\n" << ini;
    }
  }
  EXPECT_NE(ini.find("\r\nPinLeft=" + std::to_string(reported[WindowId::PinWindow].Left) + "\r\n"), std::string::npos)
      << ini;
  EXPECT_NE(ini.find("\r\nWinMode=79\r\n"), std::string::npos) << ini;
  // Where the window manager honoured the places asked for, they are the ones saved.
  for (const auto& [id, g] : wanted) {
    if (shown[id].frame != QPoint(g.Left, g.Top)) {
      RecordProperty("not_honoured_" + std::to_string(static_cast<int>(id)), Text(shown[id]));
    }
  }
  EXPECT_EQ(reported[WindowId::PinWindow].Left, 0) << "the window manager keeps a window at the left edge";
  EXPECT_LT(reported[WindowId::Main].Left, 0) << "the window manager keeps a window partly off the screen";

  HostedProgram again(clock, ports);
  ASSERT_TRUE(Exposed(again)) << "WinMode 79 opens all four tool windows";
  SettleWindows(again);
  QGuiApplication::primaryScreen()->grabWindow(0).save(OWLET_ARTIFACTS "/settings_round_trip.png");
  for (WindowId id : {WindowId::Main, WindowId::HubViewer, WindowId::CogViewer, WindowId::Terminal}) {
    SCOPED_TRACE(static_cast<int>(id));
    EXPECT_EQ(Text(again.host().GetGeometry(id)), Text(reported[id]));
    EXPECT_EQ(Text(ShownOf(again.Window(id))), Text(shown[id]));
  }
  const Shown pin = ShownOf(again.Window(WindowId::PinWindow));
  EXPECT_EQ(Text(pin), Text(Shown{{635, 270}, {244, 156}})) << "saved at left 0: the built-in place";
  EXPECT_EQ(Text(again.host().GetGeometry(WindowId::PinWindow)), Text(Geometry{635, 270, 244, 156}));
}

}  // namespace
}  // namespace owlet
