/*
 * Pins down FetchSource as a timed sequence: which window it brings forward, which keys it presses
 * and when, and what ends up in asmsource.spin and the debugger's state. Each test sets the fake
 * desktop's windows and clipboard, runs the fetch, and compares the log with the sequence KeysFrom
 * builds. Several tests fetch more than once on a clock that keeps running, so those compare
 * entries without their times or look at the file alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ide/ide_bridge.h"
#include "tests/ide/bridge_fixture.h"

namespace owlet {
namespace {

using testing::BridgeTest;
using testing::FakeWindow;
using Log = std::vector<std::string>;

// Equals FakeDesktop's default owletMain, which is why the key sequence ends with "SetForeground
// 1".
constexpr uint64_t kOwlet = 1;
constexpr uint64_t kIde = 5;

// From the moment the IDE is in front: Ctrl+A, Ctrl+C, the clipboard, the
// cursor nudged right and left, OWLET back in front.
Log KeysFrom(int t0, uint64_t ide) {
  // Offsets count from the moment the IDE is asked to the front, not from the previous step: with
  // t0 = 0 the clipboard is read at 350, 100 ms after Ctrl+C.
  auto at = [&](int ms, const std::string& what) { return std::to_string(t0 + ms) + " " + what; };
  return {
      at(0, "SetForeground " + std::to_string(ide)),
      at(200, "KeyDown 11"), at(200, "KeyDown 41"), at(200, "KeyUp 41"), at(200, "KeyUp 11"),
      at(250, "KeyDown 11"), at(250, "KeyDown 43"), at(250, "KeyUp 43"), at(250, "KeyUp 11"),
      at(350, "ClipboardText"),
      at(410, "KeyDown 27"), at(410, "KeyUp 27"),
      at(415, "KeyDown 25"), at(415, "KeyUp 25"),
      at(515, "SetForeground 1"),
  };
}

TEST_F(BridgeTest, FetchSourcePressesTheKeysWithTheirPausesAndWritesTheFile) {
  desk.windows = {{kOwlet, "OWLET"}, {kIde, "Propeller Tool - demo.spin"}};
  desk.clipboard = "CON\r\n  _clkmode = xtal1";
  // The fetch only restores open tool windows; minimising them is left to the commands that call
  // it, so no Minimise entry is expected.
  ui.windows[WindowId::HubViewer].open = true;
  ui.windows[WindowId::PinWindow].open = true;

  FetchSource(cx, desk);

  Log expected = KeysFrom(0, kIde);
  // Restoring comes 200 ms after OWLET is asked to the front: 515 + 200 = 715, which is also the
  // total time slept.
  expected.push_back("715 Restore HubViewer");
  expected.push_back("715 Restore PinWindow");
  EXPECT_EQ(log.entries, expected);
  EXPECT_EQ(p.clock.SleptMs(), 715);
  EXPECT_EQ(p.st().IdeWindow, kIde);
  EXPECT_EQ(p.st().SourcePath, "asmsource.spin");
  EXPECT_EQ(FileBytes("asmsource.spin"), "CON\r\n  _clkmode = xtal1\r\n");
  EXPECT_EQ(desk.foreground, kOwlet);
  EXPECT_TRUE(ui.messageBoxes.empty());
}

TEST_F(BridgeTest, FetchSourcePrefersThePropellerToolWhateverTheZOrder) {
  struct Case {
    const char* what;
    std::vector<FakeWindow> windows;
    uint64_t expected;
  };
  const Case cases[] = {
      {"BST above", {{4, "BST - a.spin"}, {5, "Propeller Tool - a.spin"}}, 5},
      {"BST below", {{5, "Propeller Tool - a.spin"}, {4, "BST - a.spin"}}, 5},
      {"BST alone", {{1, "OWLET"}, {4, "BST - a.spin"}}, 4},
      {"the highest of two", {{6, "Propeller Tool - b.spin"}, {5, "Propeller Tool - a.spin"}}, 6},
  };
  for (const Case& c : cases) {
    // LogWith(...).front() below must find this case's first entry, and a cleared IdeWindow keeps
    // the previous case's result from passing for this one.
    log.entries.clear();
    desk.windows = c.windows;
    p.st().IdeWindow = 0;
    FetchSource(cx, desk);
    EXPECT_EQ(p.st().IdeWindow, c.expected) << c.what;
    EXPECT_EQ(What(LogWith("SetForeground").front()), "SetForeground " + std::to_string(c.expected))
        << c.what;
    EXPECT_TRUE(ui.messageBoxes.empty()) << c.what;
  }
}

TEST_F(BridgeTest, FetchSourceWithoutAnIdeTellsSoAndTakesTheClipboardAllTheSame) {
  // The bare "Propeller Tool" is Upload code's pattern only.
  desk.windows = {{kOwlet, "OWLET"}, {3, "Propeller Tool"}, {4, "propeller tool - a.spin"}};
  desk.clipboard = "whatever was copied";
  // A window that does exist, so the 0 expected below shows that a failed search clears the old
  // choice instead of keeping it.
  p.st().IdeWindow = 3;
  p.st().SourcePath = "C:\\old\\demo.spin";

  FetchSource(cx, desk);

  Log expected = {"0 MessageBox Error / Propeller IDE not found"};
  // The keys go out even with no IDE, after a request for window 0. The message box takes no
  // virtual time, so the sequence still starts at 0.
  for (const std::string& e : KeysFrom(0, 0)) expected.push_back(e);
  EXPECT_EQ(log.entries, expected);
  EXPECT_EQ(p.st().IdeWindow, 0u);
  EXPECT_EQ(p.st().SourcePath, "asmsource.spin");
  EXPECT_EQ(FileBytes("asmsource.spin"), "whatever was copied\r\n");
}

TEST_F(BridgeTest, FetchedSourceIsTheClipboardTextAndOneCrLf) {
  struct Case {
    const char* what;
    std::string clipboard;
    std::string file;
  };
  // Nothing is normalised: "c\r" gains its own CR LF and ends in "\r\r\n", and a text already
  // ending in CR LF ends with two.
  const Case cases[] = {
      {"an empty clipboard", "", "\r\n"},
      {"line ends as they come", "a\nb\r\nc\r", "a\nb\r\nc\r\r\n"},
      {"single bytes unconverted", "\x80\xE9\xFF\t", "\x80\xE9\xFF\t\r\n"},
      {"a trailing CR LF kept", "DAT\r\n", "DAT\r\n\r\n"},
  };
  desk.windows = {{kIde, "BST - a.spin"}};
  for (const Case& c : cases) {
    // Removing the file and clearing the path makes each case prove its own write.
    std::filesystem::remove("asmsource.spin");
    desk.clipboard = c.clipboard;
    p.st().SourcePath.clear();
    FetchSource(cx, desk);
    EXPECT_EQ(FileBytes("asmsource.spin"), c.file) << c.what;
    EXPECT_EQ(p.st().SourcePath, "asmsource.spin") << c.what;
  }
}

TEST_F(BridgeTest, FetchSourceReplacesAnEarlierFile) {
  desk.windows = {{kIde, "BST - a.spin"}};
  desk.clipboard = "a much longer first text";
  FetchSource(cx, desk);
  // The second text is shorter on purpose: the first leaves 26 bytes, the second 7, so a file that
  // was not truncated would show the old tail.
  desk.clipboard = "short";
  FetchSource(cx, desk);
  EXPECT_EQ(FileBytes("asmsource.spin"), "short\r\n");
}

TEST_F(BridgeTest, FetchSourceThatCannotWriteTheFileKeepsTheSourcePathAndGoesOn) {
  // A folder in the file's place: the file cannot be created.
  std::filesystem::create_directory("asmsource.spin");
  desk.windows = {{kOwlet, "OWLET"}, {kIde, "Propeller Tool - demo.spin"}};
  desk.clipboard = "text";
  p.st().SourcePath = "/home/me/demo.spin";

  FetchSource(cx, desk);

  // The failed write changes neither the keys nor their pauses. It shows only in the status text
  // and in SourcePath, which moves to the new file only once that is written.
  EXPECT_EQ(log.entries, KeysFrom(0, kIde));
  EXPECT_EQ(p.st().SourcePath, "/home/me/demo.spin");
  EXPECT_TRUE(ui.messageBoxes.empty());
  EXPECT_EQ(ui.status[1], "asmsource.spin could not be saved");
  EXPECT_TRUE(std::filesystem::is_directory("asmsource.spin"));
}

}  // namespace
}  // namespace owlet
