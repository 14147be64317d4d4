/*
 * Sends events through Dispatch to a fresh TestProgram and looks at what they reached. The test
 * program's components, windows, ports and line keep a record of calls, status texts and requests,
 * and the tests compare it with a table. Menu and control events are told apart by their item,
 * while keys, resizing and closing depend on the active window, which a test sets before it
 * dispatches. The timer tests also feed bytes to the line, since a tick polls the kernel only
 * under the right port and run state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/kernel_link.h"
#include "core/program_flow.h"
#include "tests/support/test_program.h"

namespace owlet {
namespace {

using testing::TestProgram;
using Strings = std::vector<std::string>;

// The recorded calls must equal the one expected, so an item that reached a second handler would
// fail as well. Neither the run state nor the quit flag may move.
TEST(DispatchMenu, ItemsOfOtherComponentsReachTheirHandler) {
  struct Case {
    MenuId item;
    const char* call;
  };
  const Case cases[] = {
      {MenuId::GetAsmCode, "GetAsmCode"},
      {MenuId::UploadCode, "UploadCode"},
      {MenuId::OpenSourceFile, "OpenSourceFile"},
      {MenuId::FontSize10, "FontSize 10"},
      {MenuId::FontSize12, "FontSize 12"},
      {MenuId::FontSize14, "FontSize 14"},
      {MenuId::SaveSettings, "SaveSettings OWLET.ini"},
      {MenuId::SetAddress, "SetAddress"},
      {MenuId::ToggleBreakpoint, "ToggleBreakpoint"},
      {MenuId::ToggleWatchpoint, "ToggleWatchpoint"},
      {MenuId::ClearAllBreakpoints, "ClearAllBreakpoints"},
      {MenuId::RunToCursor, "RunToCursor"},
      {MenuId::ShowCogViewer, "Open CogViewer"},
      {MenuId::ShowHubViewer, "Open HubViewer"},
      {MenuId::ShowPinViewer, "Open PinWindow"},
      {MenuId::ViewersOnTop, "ViewersOnTop"},
      {MenuId::AutoMode, "AutoMode"},
      {MenuId::UsersManual, "UsersManual"},
      {MenuId::About, "ShowAbout"},
      {MenuId::Website, "Website"},
  };
  for (const Case& c : cases) {
    TestProgram p;
    Dispatch(p.cx, Event::MenuCommand(c.item));
    EXPECT_EQ(p.components.calls, Strings{c.call});
    EXPECT_FALSE(p.st().QuitFlag) << c.call;
    EXPECT_EQ(p.st().RunState, kIdle) << c.call;
  }
}

TEST(DispatchMenu, ItemsOfTheCoreAct) {
  struct Case {
    const char* name;
    // The raw number, so that these cases also hold the menu's numbering fast and can include 22,
    // which must do nothing.
    int item;
    std::function<void(TestProgram&)> check;
  };
  const Case cases[] = {
      {"Quit", 7, [](TestProgram& p) {
         EXPECT_TRUE(p.st().QuitFlag);
         EXPECT_TRUE(p.components.calls.empty());
       }},
      {"Run", 8, [](TestProgram& p) {
         EXPECT_EQ(p.ui.status[1], "Run..");
         EXPECT_EQ(p.st().RunState, kRunning);
       }},
      {"Stop", 9, [](TestProgram& p) {
         EXPECT_EQ(p.ui.status[1], "Stopped");
         EXPECT_EQ(p.st().CurrentPc, 12);
       }},
      {"Step", 10, [](TestProgram& p) {
         EXPECT_EQ(p.ui.status[1], "Step");
         EXPECT_FALSE(p.st().StepOverFlag);
       }},
      {"StepOver", 11, [](TestProgram& p) {
         EXPECT_EQ(p.ui.status[1], "Step Over");
         EXPECT_TRUE(p.st().StepOverFlag);
       }},
      {"ComPort", 20, [](TestProgram& p) {
         ASSERT_EQ(p.ui.dialogs.size(), 1u);
         EXPECT_EQ(p.ui.dialogs[0][0], "ComPort");
       }},
      {"ComOpenClose", 21, [](TestProgram& p) {
         // The port opened is the one in the fresh state, number 6; the item opens it because it
         // was closed.
         EXPECT_EQ(p.ports.requests, std::vector<int>{6});
         EXPECT_TRUE(p.st().PortOpen());
       }},
      {"no item 22", 22, [](TestProgram& p) {
         EXPECT_TRUE(p.components.calls.empty());
         // The history is checked, not just the latest text, so a status shown and then replaced
         // would be noticed too.
         EXPECT_TRUE(p.ui.statusHistory[1].empty());
         EXPECT_FALSE(p.st().QuitFlag);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram p;
    Dispatch(p.cx, Event{EventKind::Menu, WindowId::Main, c.item});
    c.check(p);
  }
}

TEST(DispatchControl, EachControlReachesItsHandler) {
  struct Case {
    ControlId control;
    // Matters for the cog value field: gaining the focus reaches its handler, another notification
    // reaches none.
    ControlSub sub;
    Strings calls;
  };
  const Case cases[] = {
      {ControlId::Listing, ControlSub::Other, {"ListingEvent"}},
      {ControlId::CogList, ControlSub::Other, {"CogListEvent"}},
      {ControlId::CogUpdate, ControlSub::Other, {"CogUpdate"}},
      {ControlId::CogValueField, ControlSub::GotFocus, {"CogValueFocus"}},
      {ControlId::CogValueField, ControlSub::Other, {}},
      {ControlId::HubUpdate, ControlSub::Other, {"HubUpdate"}},
      {ControlId::HubFormat, ControlSub::Other, {"HubFormatEvent"}},
      {ControlId::HubAddress, ControlSub::Other, {"HubAddressEvent"}},
      {ControlId::HubPrevious, ControlSub::Other, {"HubPreviousPage"}},
      {ControlId::HubNext, ControlSub::Other, {"HubNextPage"}},
  };
  for (const Case& c : cases) {
    TestProgram p;
    Dispatch(p.cx, Event::ControlEvent(WindowId::Main, c.control, c.sub));
    EXPECT_EQ(p.components.calls, c.calls) << static_cast<int>(c.control);
  }
}

// The cases try both ends of the range: 113 and 123 bring the main window forward, while 112 and
// 124 leave the viewer active.
TEST(DispatchKey, FunctionKeyInAToolWindowOnlyActivatesTheMainWindow) {
  struct Case {
    std::optional<WindowId> active;
    int key;
    std::optional<WindowId> after;
  };
  const Case cases[] = {
      {WindowId::CogViewer, 116, WindowId::Main},   // F5
      {WindowId::HubViewer, 113, WindowId::Main},   // F2
      {WindowId::PinWindow, 123, WindowId::Main},   // F12
      {WindowId::CogViewer, 112, WindowId::CogViewer},  // F1 is not among them
      {WindowId::CogViewer, 124, WindowId::CogViewer},  // F13
      {WindowId::Main, 116, WindowId::Main},
      {std::nullopt, 116, std::nullopt},
  };
  for (const Case& c : cases) {
    TestProgram p;
    p.ui.active = c.active;
    // An event must name a window, so Main stands in when none is active; the result must still be
    // no active window.
    Dispatch(p.cx, Event::Key(c.active.value_or(WindowId::Main), c.key));
    EXPECT_EQ(p.ui.active, c.after) << c.key;
    // The key itself does nothing: F5 does not run.
    EXPECT_EQ(p.st().RunState, kIdle);
    EXPECT_TRUE(p.components.calls.empty());
  }
}

TEST(DispatchResize, LaysOutTheActiveWindow) {
  struct Case {
    std::optional<WindowId> active;
    bool aboutMode;
    const char* call;
  };
  const Case cases[] = {
      {WindowId::HubViewer, false, "LayOut HubViewer"},
      {WindowId::CogViewer, false, "LayOut CogViewer"},
      {WindowId::PinWindow, false, "DrawPins 80000001"},
      {WindowId::PinWindow, true, "DrawAbout"},
      {WindowId::Main, false, "FitListing"},
      {std::nullopt, false, "FitListing"},
  };
  for (const Case& c : cases) {
    // The window named in the event must not matter: both give the same call, chosen by the active
    // window.
    for (WindowId resized : {WindowId::Main, WindowId::CogViewer}) {
      TestProgram p;
      p.ui.active = c.active;
      p.st().AboutMode = c.aboutMode;
      // The pin window is drawn from the input register in the cog image, so this value comes back
      // in the call "DrawPins 80000001".
      p.st().CogImage[kInaRegister] = 0x80000001;
      Dispatch(p.cx, Event::Of(EventKind::Resized, resized));
      EXPECT_EQ(p.components.calls, Strings{c.call});
    }
  }
}

// The same two events from a viewer must call nothing.
TEST(DispatchWindow, MinimiseAndRestoreOfTheMainWindowOnly) {
  struct Case {
    EventKind kind;
    WindowId window;
    Strings calls;
  };
  const Case cases[] = {
      {EventKind::Minimised, WindowId::Main, {"MainMinimised"}},
      {EventKind::Restored, WindowId::Main, {"MainRestored"}},
      {EventKind::Minimised, WindowId::HubViewer, {}},
      {EventKind::Restored, WindowId::CogViewer, {}},
  };
  for (const Case& c : cases) {
    TestProgram p;
    Dispatch(p.cx, Event::Of(c.kind, c.window));
    EXPECT_EQ(p.components.calls, c.calls);
  }
}

TEST(DispatchWindow, CloseRequestIsDecidedByTheActiveWindow) {
  struct Case {
    std::optional<WindowId> active;
    bool quits;
  };
  const Case cases[] = {
      {WindowId::HubViewer, false},
      {WindowId::CogViewer, false},
      {WindowId::PinWindow, false},
      {WindowId::Main, true},
      {std::nullopt, false},
  };
  for (const Case& c : cases) {
    TestProgram p;
    // All viewers are open, so the check below can tell the closed one from those that must stay.
    for (WindowId w : {WindowId::CogViewer, WindowId::HubViewer, WindowId::PinWindow}) {
      p.ui.windows[w].open = true;
    }
    p.ui.active = c.active;
    // The close box of the main window while a viewer is active closes the viewer.
    Dispatch(p.cx, Event::Of(EventKind::CloseRequest, WindowId::Main));
    EXPECT_EQ(p.st().QuitFlag, c.quits);
    for (WindowId w : {WindowId::Main, WindowId::CogViewer, WindowId::HubViewer,
                       WindowId::PinWindow}) {
      // With the hub viewer active it alone is closed. With the main window active none is: the
      // request just sets QuitFlag there, and the window goes at Shutdown.
      EXPECT_EQ(p.ui.windows[w].open, w != c.active || w == WindowId::Main);
    }
  }
}

TEST(DispatchTimer, PollsOnlyWhileThePortIsOpen) {
  TestProgram p;
  // The run state already allows reading, so at the first tick the closed port alone holds the
  // poll back.
  p.st().RunState = kRunning;
  // A pin report: the tag 06 00, two bytes that carry nothing, then the levels with the low byte
  // first, here 00000001.
  const std::vector<uint8_t> pinReport = {0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
  p.line.Feed(pinReport);
  Dispatch(p.cx, Event::Of(EventKind::TimerTick, WindowId::Main));
  EXPECT_EQ(p.line.Pending(), 8);
  OpenPort(p.cx);
  Dispatch(p.cx, Event::Of(EventKind::TimerTick, WindowId::Main));
  EXPECT_EQ(p.components.calls, Strings{"DrawPins 00000001"});
  EXPECT_EQ(p.line.Pending(), 0);
}

// While a report is awaited on the open port the timer ticks every
// millisecond, so a step's report is read as soon as it is complete; back
// to the window's 40 ms once nothing is awaited.
TEST(DispatchTimer, TicksEveryMillisecondWhileAReportIsAwaited) {
  TestProgram p;
  Startup(p.cx);
  ASSERT_EQ(p.ui.timerMs, 40);
  Dispatch(p.cx, Event::MenuCommand(MenuId::Step));
  EXPECT_EQ(p.ui.timerMs, 40) << "the port is closed: no report can come";
  // Step left the run state at running although nothing was sent; Stop makes it idle again before
  // the port opens.
  Dispatch(p.cx, Event::MenuCommand(MenuId::Stop));

  OpenPort(p.cx);
  p.st().CurrentPc = 12;
  Dispatch(p.cx, Event::MenuCommand(MenuId::Run));
  EXPECT_EQ(p.ui.timerMs, 1);
  Dispatch(p.cx, Event::Of(EventKind::TimerTick, WindowId::Main));
  EXPECT_EQ(p.ui.timerMs, 1) << "still running";
  // The word 0034 is 13 << 2: the return address is 13, one past the breakpoint, and both flags
  // are 0.
  p.line.Feed({0x06, 0x7F, 0x34, 0x00});  // a break at 12
  // The cog dump asked for after the break gets no answer here; the state must go idle and the
  // timer slow down all the same.
  Dispatch(p.cx, Event::Of(EventKind::TimerTick, WindowId::Main));
  EXPECT_EQ(p.st().RunState, kIdle);
  EXPECT_EQ(p.ui.timerMs, 40);

  Dispatch(p.cx, Event::MenuCommand(MenuId::Step));
  EXPECT_EQ(p.ui.timerMs, 1);
  // The step's report is still awaited at this point, so the closing of the port alone must slow
  // the timer.
  Dispatch(p.cx, Event::MenuCommand(MenuId::ComOpenClose));
  EXPECT_EQ(p.ui.timerMs, 40) << "the port closed: nothing can come";

  Shutdown(p.cx);
  // A tick that comes after Shutdown must not set the timer again.
  Dispatch(p.cx, Event::Of(EventKind::TimerTick, WindowId::Main));
  EXPECT_EQ(p.ui.timerMs, 0) << "no timer after the end";
}

TEST(DispatchQuit, EndsTheRunWithoutWritingSettings) {
  for (const Event& end : {Event::MenuCommand(MenuId::Quit),
                           Event::Of(EventKind::CloseRequest, WindowId::Main)}) {
    TestProgram p;
    Startup(p.cx);
    // Opens a port, so that Shutdown has one to close.
    Dispatch(p.cx, Event::MenuCommand(MenuId::ComOpenClose));
    ASSERT_EQ(p.ports.openCount, 1);
    // The close request is decided by the active window; without this line the second case would
    // not quit.
    p.ui.active = WindowId::Main;
    Dispatch(p.cx, end);
    ASSERT_TRUE(p.st().QuitFlag);
    Shutdown(p.cx);
    EXPECT_EQ(p.ports.openCount, 0);
    EXPECT_FALSE(p.st().PortOpen());
    EXPECT_EQ(p.ui.timerMs, 0);
    EXPECT_FALSE(p.ui.windows[WindowId::Main].open);
    // rfind from position 0 can match only at the start, so it gives 0 just for calls that begin
    // with SaveSettings.
    for (const std::string& call : p.components.calls) EXPECT_NE(call.rfind("SaveSettings", 0), 0u);
  }
}

}  // namespace
}  // namespace owlet
