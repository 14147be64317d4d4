#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/kernel_link.h"
#include "ide/board_upload.h"
#include "ide/ide_bridge.h"
#include "tests/ide/bridge_fixture.h"

namespace owlet {
namespace {

using testing::BridgeTest;
using testing::FakeWindow;
using Log = std::vector<std::string>;

constexpr uint64_t kOwlet = 1;
constexpr uint64_t kIde = 5;

class IdeCommandsTest : public BridgeTest {
protected:
  // The steps the commands order: the tool windows, the port, the windows
  // brought to the front, the compile key, the messages and the scan.
  Log Steps() const {
    Log out;
    for (const std::string& e : log.entries) {
      const std::string what = What(e);
      for (const char* step : {"Minimise", "Restore", "port", "SetForeground", "KeyDown 79",
                               "MessageBox", "ScanSource"}) {
        if (what.rfind(step, 0) == 0) out.push_back(e);
      }
    }
    return out;
  }
  // The same without the times, for the steps after the load sequence began.
  static Log Untimed(const Log& entries) {
    Log out;
    for (const std::string& e : entries) out.push_back(What(e));
    return out;
  }
};

TEST_F(IdeCommandsTest, GetAsmCodeFetchesOpensThePortAndLoads) {
  desk.windows = {{kOwlet, "OWLET"}, {kIde, "Propeller Tool - demo.spin"}};
  desk.clipboard = "DAT\r\n  org 0";
  ui.windows[WindowId::HubViewer].open = true;
  ui.windows[WindowId::PinWindow].open = true;

  GetAsmCode(cx, desk);

  const Log expected = {
      "0 Minimise HubViewer", "0 Minimise PinWindow", "0 SetForeground 5",
      "515 SetForeground 1",  "715 Restore HubViewer", "715 Restore PinWindow",
      "715 port open",
  };
  const Log steps = Steps();
  ASSERT_GE(steps.size(), expected.size() + 1);
  EXPECT_EQ(Log(steps.begin(), steps.begin() + static_cast<long>(expected.size())), expected);
  EXPECT_EQ(What(steps.back()), "ScanSource asmsource.spin");
  EXPECT_EQ(FileBytes("asmsource.spin"), "DAT\r\n  org 0\r\n");
  EXPECT_TRUE(p.menu.Checked(MenuId::ComOpenClose));
  // The load began with the raw byte that stops the kernel.
  ASSERT_FALSE(p.line.Packets().empty());
  EXPECT_EQ(p.line.Packets().front(), "raw 01");
}

// The load that follows a fetch whose text could not be saved scans the old
// source; the message says so after the scan's own.
TEST_F(IdeCommandsTest, AfterAFetchThatCouldNotSaveTheLoadStillSaysSo) {
  struct Case {
    const char* what;
    void (*command)(Context&, Desktop&);
  };
  const Case cases[] = {
      {"GetAsmCode", GetAsmCode},
      {"UploadCode", UploadCode},
      {"MainRestored", MainRestored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_directory("asmsource.spin");  // the file cannot be made
    desk.windows = {{kOwlet, "OWLET"}, {kIde, "Propeller Tool - demo.spin"}};
    desk.clipboard = "DAT\r\n  org 0";
    p.menu.SetChecked(MenuId::AutoMode, true);
    p.st().SourcePath = "asmsource.spin";
    ui.statusHistory[1].clear();

    c.command(cx, desk);

    EXPECT_EQ(What(log.entries.back()), "ScanSource asmsource.spin");
    EXPECT_EQ(ui.status[1], "asmsource.spin could not be saved");
    std::filesystem::remove("asmsource.spin");
  }
}

TEST_F(IdeCommandsTest, GetAsmCodeLoadsWhateverSourcePathTheFetchLeft) {
  struct Case {
    const char* what;
    std::vector<FakeWindow> windows;
    bool portOpen;
    bool writable;
    std::string sourceBefore;
    Log steps;  // without times, from the fetch's return on
  };
  const Case cases[] = {
      {"the port already open", {{kIde, "BST - a.spin"}}, true, true, "",
       {"ScanSource asmsource.spin"}},
      {"no IDE and no earlier source: the clipboard is loaded", {{kOwlet, "OWLET"}}, false, true,
       "", {"port open", "ScanSource asmsource.spin"}},
      {"no file and no earlier source: nothing more", {{kIde, "BST - a.spin"}}, false, false, "",
       {}},
      {"no file: the earlier source again", {{kIde, "BST - a.spin"}}, false, false, "demo.spin",
       {"port open", "ScanSource demo.spin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("asmsource.spin");
    if (!c.writable) std::filesystem::create_directory("asmsource.spin");
    desk.windows = c.windows;
    p.st().SourcePath = c.sourceBefore;
    if (c.portOpen) OpenPort(cx);
    log.entries.clear();

    GetAsmCode(cx, desk);

    Log steps;
    for (const std::string& e : Untimed(Steps())) {
      if (e.rfind("port", 0) == 0 || e.rfind("ScanSource", 0) == 0) steps.push_back(e);
    }
    EXPECT_EQ(steps, c.steps);
    ClosePort(cx);
  }
}

TEST_F(IdeCommandsTest, GetAsmCodeGoesOnWhenThePortCannotBeOpened) {
  ports.device = nullptr;
  desk.windows = {{kIde, "Propeller Tool - demo.spin"}};
  GetAsmCode(cx, desk);
  EXPECT_EQ(Untimed(LogWith("MessageBox")), Log{"MessageBox Error / COM port not found"});
  EXPECT_EQ(What(Steps().back()), "ScanSource asmsource.spin");
  EXPECT_FALSE(p.menu.Checked(MenuId::ComOpenClose));
}

TEST_F(IdeCommandsTest, UploadCodeReleasesThePortForF10AndTakesItBackBeforeTheLoad) {
  constexpr uint64_t kProgress = 7;
  desk.windows = {{kOwlet, "OWLET"}, {kIde, "Propeller Tool - demo.spin"}, {kProgress, "Loading"}};
  desk.foreground = kOwlet;
  desk.clipboard = "new code";
  ui.windows[WindowId::CogViewer].open = true;
  OpenPort(cx);
  log.entries.clear();
  // The IDE shows its progress window a moment after F10.
  bool progress_shown = false;
  p.clock.OnAdvance([&](int64_t nowUs) {
    if (nowUs < 500'000 || progress_shown) return;
    desk.foreground = kProgress;
    progress_shown = true;
  });
  bool port_open_at_f10 = true;
  bool check_at_f10 = false;
  log.onEntry = [&](const std::string& e) {
    if (What(e) != "KeyDown 79") return;
    port_open_at_f10 = p.st().PortOpen();
    check_at_f10 = p.menu.Checked(MenuId::ComOpenClose);
  };

  UploadCode(cx, desk);

  // F10 at 200; the wait looks from 380 on and sees the change at 540,
  // then waits 300 more; the fetch takes 715.
  const Log expected = {
      "0 port closed",          "0 Minimise CogViewer",    "0 SetForeground 5",
      "200 KeyDown 79",         "840 SetForeground 5",     "1355 SetForeground 1",
      "1555 Restore CogViewer", "1555 port open",
  };
  const Log steps = Steps();
  ASSERT_GE(steps.size(), expected.size() + 1);
  EXPECT_EQ(Log(steps.begin(), steps.begin() + static_cast<long>(expected.size())), expected);
  EXPECT_EQ(What(steps.back()), "ScanSource asmsource.spin");
  EXPECT_FALSE(port_open_at_f10);
  EXPECT_TRUE(check_at_f10);  // the mark keeps showing "open" meanwhile
  EXPECT_TRUE(p.st().PortOpen());
  EXPECT_TRUE(p.menu.Checked(MenuId::ComOpenClose));
  EXPECT_EQ(FileBytes("asmsource.spin"), "new code\r\n");
  EXPECT_EQ(Untimed(LogWith("KeyDown 79")), Log{"KeyDown 79"});
  EXPECT_EQ(Untimed(LogWith("KeyUp 79")), Log{"KeyUp 79"});
}

TEST_F(IdeCommandsTest, UploadCodeTriesTheWholeTitleFirstThenThePatterns) {
  struct Case {
    const char* what;
    std::vector<FakeWindow> windows;
    uint64_t f10Window;
  };
  const Case cases[] = {
      {"the whole title, letter case ignored, below a pattern",
       {{5, "Propeller Tool - a.spin"}, {3, "propeller TOOL"}}, 3},
      {"the Propeller Tool pattern before BST", {{4, "BST - a.spin"}, {5, "Propeller Tool - a"}}, 5},
      {"BST alone", {{4, "BST - a.spin"}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    desk.windows = c.windows;
    log.entries.clear();
    UploadCode(cx, desk);
    EXPECT_EQ(What(LogWith("SetForeground").front()), "SetForeground " + std::to_string(c.f10Window));
    EXPECT_TRUE(LogWith("Propeller IDE not found").empty());
  }
}

// Without an IDE OWLET builds and loads the open source itself: no key goes
// anywhere and nothing is fetched. What stops it is said in a box and in
// status field 1, and nothing is loaded. (That it loads and debugs on the
// chip is the desktop test's, on the whole virtual chip.)
TEST_F(IdeCommandsTest, UploadCodeWithoutAnIdeBuildsTheOpenSourceAndSaysWhatStopsIt) {
  std::filesystem::copy_file(std::string(OWLET_EXAMPLES) + "/blink.spin", "blink.spin");
  {
    std::ofstream bad("bad.spin");
    bad << "PUB main\n  nothing := 1\n";
  }
  struct Case {
    const char* what;
    std::string source;
    bool portOpens;
    const char* box;
  };
  const Case cases[] = {
      {"no source", "", true, "Upload code: no source is open"},
      {"a source that does not build", "bad.spin", true, "bad.spin:2:"},
      {"no port", "blink.spin", false, "COM port not found"},
      {"no chip: the line cannot even reset one", "blink.spin", true, "Upload failed: the port cannot drive its DTR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    desk.windows = {{kOwlet, "OWLET"}};
    desk.clipboard = "not this";
    p.st().SourcePath = c.source;
    ports.device = c.portOpens ? &p.line : nullptr;
    log.entries.clear();

    UploadCode(cx, desk);

    const Log boxes = Untimed(LogWith("MessageBox"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(c.box), std::string::npos) << boxes[0];
    EXPECT_TRUE(LogWith("SetForeground").empty());
    EXPECT_TRUE(LogWith("KeyDown").empty());
    EXPECT_TRUE(LogWith("ScanSource").empty());
    EXPECT_FALSE(std::filesystem::exists("asmsource.spin"));
    ClosePort(cx);
  }
}

// F2 without an IDE reads the open file again: no box, nothing copied.
TEST_F(IdeCommandsTest, GetAsmCodeWithoutAnIdeLoadsTheOpenFileAgain) {
  desk.windows = {{kOwlet, "OWLET"}};
  desk.clipboard = "";
  p.st().SourcePath = "demo.spin";

  GetAsmCode(cx, desk);

  EXPECT_TRUE(LogWith("MessageBox").empty());
  EXPECT_TRUE(LogWith("KeyDown").empty());
  EXPECT_EQ(Untimed(Steps()), (Log{"port open", "ScanSource demo.spin"}));
  EXPECT_FALSE(std::filesystem::exists("asmsource.spin"));
  EXPECT_EQ(p.st().SourcePath, "demo.spin");
}

TEST_F(IdeCommandsTest, UploadToEepromIsASwitch) {
  EXPECT_FALSE(p.menu.Checked(MenuId::UploadToEeprom));
  UploadToEeprom(cx);
  EXPECT_TRUE(p.menu.Checked(MenuId::UploadToEeprom));
  UploadToEeprom(cx);
  EXPECT_FALSE(p.menu.Checked(MenuId::UploadToEeprom));
}

}  // namespace
}  // namespace owlet
