// The X11 desktop against the real X server of the test run (scripts/test.sh
// starts Xvfb with openbox when no display is given).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "ide/ide_bridge.h"
#include "ide/x11/x11_desktop.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace owlet {
namespace {

using namespace std::chrono_literals;

class TestX11Desktop : public X11Desktop {
public:
  std::string ClipboardText() override { return {}; }
  uint64_t OwletMainWindow() override { return 0; }
};

// Polls until done() or about five seconds have passed: the window manager
// answers in its own time.
bool Eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 250; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return done();
}

// Tests run side by side on one display: every title carries the process's
// own mark, and the searches look for it.
std::string Mark() { return "<x11 test " + std::to_string(getpid()) + ">"; }

class X11DesktopTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    ASSERT_TRUE(desk_.Connected());
  }
  void TearDown() override {
    if (display_ == nullptr) return;
    for (Window w : windows_) XDestroyWindow(display_, w);
    XCloseDisplay(display_);
  }

  // A mapped top-level window with the title, given as UTF-8 both ways the
  // toolkits set it. Returns once the desktop lists it.
  Window MakeWindow(const std::string& utf8Title) {
    const Window w = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 10, 10, 200, 100,
                                         0, 0, 0xFFFFFF);
    windows_.push_back(w);
    XSelectInput(display_, w, KeyPressMask | KeyReleaseMask | FocusChangeMask);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    XChangeProperty(display_, w, XInternAtom(display_, "_NET_WM_NAME", False), utf8, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(utf8Title.data()),
                    static_cast<int>(utf8Title.size()));
    XChangeProperty(display_, w, XA_WM_NAME, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8Title.data()),
                    static_cast<int>(utf8Title.size()));
    XMapWindow(display_, w);
    XFlush(display_);
    EXPECT_TRUE(Eventually([&] { return Listed(w); })) << utf8Title;
    return w;
  }

  bool Listed(Window w) {
    for (uint64_t listed : desk_.TopLevelWindows()) {
      if (listed == w) return true;
    }
    return false;
  }

  // Another program may take the focus meanwhile: a few tries.
  bool Foreground(Window w) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      desk_.SetForegroundWindow(w);
      if (Eventually([&] { return desk_.GetForegroundWindow() == w; })) return true;
    }
    return false;
  }

  // The key events that reached w within a second: "+a" for a press, "-a"
  // for a release, with "^" for a press or release under Ctrl.
  std::vector<std::string> KeyEventsOf(Window w) {
    std::vector<std::string> seen;
    const auto until = std::chrono::steady_clock::now() + 1s;
    while (std::chrono::steady_clock::now() < until) {
      while (XPending(display_) > 0) {
        XEvent e;
        XNextEvent(display_, &e);
        if ((e.type != KeyPress && e.type != KeyRelease) || e.xkey.window != w) continue;
        const KeySym sym = XLookupKeysym(&e.xkey, 0);
        const char* name = XKeysymToString(sym);
        std::string what = e.type == KeyPress ? "+" : "-";
        if ((e.xkey.state & ControlMask) != 0 && sym != XK_Control_L) what += "^";
        seen.push_back(what + (name != nullptr ? name : "?"));
      }
      std::this_thread::sleep_for(10ms);
    }
    return seen;
  }

  Display* display_ = nullptr;
  TestX11Desktop desk_;
  std::vector<Window> windows_;
};

TEST_F(X11DesktopTest, FindsWindowsByTheirTitles) {
  const Window ide = MakeWindow("Propeller Tool - " + Mark() + " caf\xC3\xA9.spin");
  const Window bst = MakeWindow("BST - " + Mark() + " demo.spin");
  const Window exact = MakeWindow("propeller tool " + Mark());

  // UTF-8 on the desktop, single-byte inside the program.
  EXPECT_EQ(desk_.WindowTitle(ide), "Propeller Tool - " + Mark() + " caf\xE9.spin");
  EXPECT_EQ(FindWindowByTitlePart(desk_, "Propeller Tool - " + Mark()), ide);
  EXPECT_EQ(FindWindowByTitlePart(desk_, "BST - " + Mark()), bst);
  EXPECT_EQ(desk_.FindWindowByTitle("PROPELLER TOOL " + Mark()), exact);
  EXPECT_EQ(FindWindowByTitlePart(desk_, "No such window - " + Mark()), 0u);
}

TEST_F(X11DesktopTest, ListsTheWindowsHighestFirst) {
  const std::string part = "BST - " + Mark();
  const Window lower = MakeWindow(part + " lower.spin");
  const Window upper = MakeWindow(part + " upper.spin");
  ASSERT_TRUE(Foreground(upper));
  EXPECT_TRUE(Eventually([&] { return FindWindowByTitlePart(desk_, part) == upper; }));
  ASSERT_TRUE(Foreground(lower));
  EXPECT_TRUE(Eventually([&] { return FindWindowByTitlePart(desk_, part) == lower; }));
}

TEST_F(X11DesktopTest, ReadsTheWholeLongTitle) {
  const std::string title = std::string(240, 'x') + "Propeller Tool - " + Mark();
  const Window w = MakeWindow(title);
  EXPECT_EQ(desk_.WindowTitle(w), title);
  EXPECT_EQ(ReadWindowTitle(desk_, w), title.substr(0, 254));
  EXPECT_EQ(FindWindowByTitlePart(desk_, Mark()), 0u);  // it starts at character 258
}

TEST_F(X11DesktopTest, KnowsWhichWindowsExist) {
  const Window w = MakeWindow("BST - " + Mark() + " gone.spin");
  EXPECT_TRUE(desk_.IsWindow(w));
  EXPECT_FALSE(desk_.IsWindow(0));
  XDestroyWindow(display_, w);
  windows_.clear();
  XSync(display_, False);
  EXPECT_FALSE(desk_.IsWindow(w));
  EXPECT_EQ(desk_.WindowTitle(w), "");
  desk_.SetForegroundWindow(w);  // nothing happens, and nothing breaks
}

TEST_F(X11DesktopTest, BringsWindowsToTheForeground) {
  const Window a = MakeWindow("Propeller Tool - " + Mark());
  const Window b = MakeWindow("OWLET " + Mark());
  EXPECT_TRUE(Foreground(a));
  EXPECT_TRUE(Foreground(b));
  EXPECT_TRUE(Foreground(a));
}

TEST_F(X11DesktopTest, KeyPressesReachTheForegroundWindow) {
  const Window ide = MakeWindow("Propeller Tool - " + Mark() + " keys.spin");
  const std::vector<std::string> expected = {"+Control_L", "+^a", "-^a", "-Control_L",
                                             "+F10", "-F10", "+Right", "-Right", "+Left", "-Left"};
  std::vector<std::string> seen;
  // Another program may take the focus for a moment; try a few times.
  for (int attempt = 0; attempt < 3 && seen != expected; ++attempt) {
    ASSERT_TRUE(Foreground(ide));
    desk_.KeyDown(kVkControl);
    desk_.KeyDown(kVkA);
    desk_.KeyUp(kVkA);
    desk_.KeyUp(kVkControl);
    desk_.KeyDown(kVkF10);
    desk_.KeyUp(kVkF10);
    desk_.KeyDown(kVkRight);
    desk_.KeyUp(kVkRight);
    desk_.KeyDown(kVkLeft);
    desk_.KeyUp(kVkLeft);
    seen = KeyEventsOf(ide);
  }
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace owlet
