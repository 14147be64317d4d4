/*
 * Checks the main window and its menu commands against a test program that records what they do
 * instead of showing it. A test passes the program's context to the function under test, then
 * reads the outcome from the recorded windows, menu labels and checks, status fields, message
 * boxes and opened files. The menu is checked in two stages, as the table builds it and as it
 * reads after FinishMenus, which runs on a window already built. The listing's size is worked out
 * from the main window's, and the extreme sizes that a settings file can hold are tried as well.
 */
#include "ui/main_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "settings/settings_file.h"
#include "tests/support/test_program.h"
#include "ui/menu_table.h"

namespace owlet {
namespace {

using testing::TestProgram;

// The ends of the int range, where taking the margins off a window size could overflow.
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// The state before FinishMenus: labels are still those of the menu table and no shortcut is
// registered. The listing is built 470 high, which is not what FitListing gives for the same
// window (516 - 52 = 464), so building and fitting are checked apart.
TEST(MainWindow, BuildsAtItsPlaceWithTheLabelsAsBuilt) {
  TestProgram p;
  BuildMainWindow(p.cx);
  EXPECT_EQ(p.ui.mainWindowBuilt, 1);
  EXPECT_EQ(p.ui.windows[WindowId::Main].title, "OWLET");
  EXPECT_EQ(p.ui.windows[WindowId::Main].geometry, (Geometry{228, 81, 661, 516}));
  EXPECT_EQ(p.ui.listingPlace, (Geometry{5, 5, 650, 470}));
  EXPECT_EQ(p.ui.status[1], "Message");
  EXPECT_EQ(p.ui.status[0], "");
  EXPECT_EQ(p.ui.listingFont.face, "Parallax");
  EXPECT_EQ(p.ui.listingFont.size, 10);
  EXPECT_EQ(p.menu.Label(MenuId::GetAsmCode), "&Get Asm Code");
  EXPECT_EQ(p.menu.Label(MenuId::UsersManual), "&Index");
  EXPECT_EQ(p.menu.Label(MenuId::Run), "&Run");
  EXPECT_TRUE(p.ui.mainWindowShown);
  EXPECT_FALSE(p.ui.shortcutsRegistered);
}

// FinishMenus replaces the labels rather than just adding keys to them: "&Index" becomes "User's
// Manual" with F1. The part after the tab is the shortcut text.
TEST(MainWindow, FinishMenusRelabelsAppendsAndRegistersTheShortcuts) {
  TestProgram p;
  BuildMainWindow(p.cx);
  FinishMenus(p.cx);
  const std::pair<MenuId, const char*> expected[] = {
      {MenuId::GetAsmCode, "&Get Asm code\tF2"},
      {MenuId::UploadCode, "Upload code\tF11"},
      {MenuId::OpenSourceFile, "Open SourceFile"},
      {MenuId::FontSize10, "10"},
      {MenuId::FontSize12, "12"},
      {MenuId::FontSize14, "14"},
      {MenuId::SaveSettings, "&SaveSettings"},
      {MenuId::Quit, "&Quit"},
      {MenuId::Run, "&Run\tF5"},
      {MenuId::RunToCursor, "Run to Cursor\tF4"},
      {MenuId::Stop, "Sto&p\tF6"},
      {MenuId::Step, "&Step\tF8"},
      {MenuId::StepOver, "Step &over\tF7"},
      {MenuId::SetAddress, "Set &Address"},
      {MenuId::ToggleBreakpoint, "Toggle &Breakpoint\tF9"},
      {MenuId::ToggleWatchpoint, "Toggle &Watchpoint\t^F9"},
      {MenuId::ClearAllBreakpoints, "&Clear all Breakpoints"},
      {MenuId::ShowCogViewer, "COG RAM &Viewer"},
      {MenuId::ShowHubViewer, "&Main RAM Viewer"},
      {MenuId::ShowPinViewer, "&Pin Viewer"},
      {MenuId::ShowTerminal, "T&erminal"},
      {MenuId::ViewersOnTop, "Viewers always on &Top"},
      {MenuId::ComPort, "&Com Port"},
      {MenuId::ComOpenClose, "Com &Open/Close"},
      {MenuId::AutoMode, "&Auto Mode"},
      {MenuId::UsersManual, "User's Manual\tF1"},
      {MenuId::About, "&About"},
      {MenuId::Website, "&Website"},
  };
  for (const auto& [id, label] : expected) {
    // The id is printed as a number because a wrong label alone may not tell which item it belongs
    // to.
    EXPECT_EQ(p.menu.Label(id), label) << static_cast<int>(id);
  }
  EXPECT_TRUE(p.ui.shortcutsRegistered);
}

// An item's label as the menu is built, from the menu table itself.
std::string BuiltLabel(MenuId id) {
  // Separators and submenu marks use the same entry type, so the kind is tested before the id is
  // compared.
  for (const MenuDef& m : MenuBar())
    for (const MenuEntry& e : m.entries)
      if (e.kind == MenuEntryKind::Item && e.id == id) return e.label;
  // A shortcut whose item is not in the menus then shows as "?" in the compared text, and the test
  // fails with a readable difference.
  return "?";
}

// Writes the whole menu bar as text, one line per menu, so that a single comparison covers order,
// nesting, separators and which items can be checked. A separator is "-", a submenu stands in
// brackets and "(v)" follows a checkable item: the font sizes read "[&Font Size 10(v) 12(v) 14(v)
// ]".
TEST(MenuTable, MenusItemsSeparatorsAndTheFontSizeSubMenuInOrder) {
  std::string shape;
  for (const MenuDef& m : MenuBar()) {
    shape += std::string(m.title) + ":";
    for (const MenuEntry& e : m.entries) {
      switch (e.kind) {
        case MenuEntryKind::Item: shape += std::string(" ") + e.label; break;
        case MenuEntryKind::Separator: shape += " -"; break;
        case MenuEntryKind::SubMenuBegin: shape += std::string(" [") + e.label; break;
        case MenuEntryKind::SubMenuEnd: shape += " ]"; break;
      }
      // Added after the switch so that the mark comes behind the label it belongs to.
      if (e.checkable) shape += "(v)";
    }
    shape += "\n";
  }
  EXPECT_EQ(shape,
            "&File: &Get Asm Code Upload Code Open SourceFile Upload to &EEPROM(v) - [&Font Size 10(v) 12(v) 14(v) ] &SaveSettings - "
            "&Quit\n"
            "&Debug: &Run Run to Cursor Sto&p &Step Step &over Set &Address - Toggle &Breakpoint Toggle &Watchpoint &Clear all "
            "Breakpoints - COG RAM &Viewer &Main RAM Viewer &Pin Viewer T&erminal Viewers always on &Top(v)\n"
            "&COM: &Com Port Com &Open/Close(v) - &Auto Mode(v)\n"
            "&Help: &Index &About &Website\n");
}

// The labels come from the menu table, not from a finished menu, so key 122 reads "Upload Code"
// without the F11 text. Stop appears twice because two keys lead to it.
TEST(MenuTable, TheElevenShortcuts) {
  std::string keys;
  for (const Shortcut& s : Shortcuts()) {
    keys += (s.shift ? "S+" : "") + std::to_string(s.virtualKey) + "=" + BuiltLabel(s.id) + " ";
  }
  // F1, F2, F4, F5, F6 and Pause, F7, F8, F9, Shift+F9, F11.
  EXPECT_EQ(keys,
            "112=&Index 113=&Get Asm Code 115=Run to Cursor 116=&Run 117=Sto&p 19=Sto&p 118=Step &over 119=&Step "
            "120=Toggle &Breakpoint S+120=Toggle &Watchpoint 122=Upload Code ");
}

// A main window's geometry and the listing place it must give, both as left, top, width and
// height.
struct FitCase {
  Geometry main;
  Geometry listing;
};

class FitListingTest : public ::testing::TestWithParam<FitCase> {};

// The listing stays at 5, 5 wherever the window is; its width is the window's less 11 and its
// height the window's less 52, neither below 0. A window of 800 by 600 gives 789 by 548.
TEST_P(FitListingTest, ListingKeepsItsPlaceAndFollowsTheWindow) {
  TestProgram p;
  p.ui.windows[WindowId::Main].geometry = GetParam().main;
  FitListing(p.cx);
  EXPECT_EQ(p.ui.listingPlace, GetParam().listing);
}

// The 11 by 52 window is the exact point where both sizes reach 0. The height kIntMin + 51 is
// chosen because taking 52 from it would go one below the smallest int, so a plain subtraction
// before the limit at 0 would overflow.
INSTANTIATE_TEST_SUITE_P(Sizes, FitListingTest,
                         ::testing::Values(FitCase{{228, 81, 661, 516}, {5, 5, 650, 464}},
                                           FitCase{{0, 0, 800, 600}, {5, 5, 789, 548}},
                                           FitCase{{10, 10, 11, 52}, {5, 5, 0, 0}},
                                           // Sizes as a settings file may give them.
                                           FitCase{{0, 0, kIntMin, kIntMin + 51}, {5, 5, 0, 0}},
                                           FitCase{{0, 0, kIntMax, kIntMax}, {5, 5, kIntMax - 11, kIntMax - 52}}));

// The saved geometry goes to the main window as read; the fit that follows
// cannot overflow, whatever the file says.
TEST(FitListing, ExtremeSizesFromTheSettingsFileFitWithoutOverflow) {
  const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "owlet-fit-OWLET.ini";
  // The unnamed stream is closed at the end of this statement, so the text is on disk before
  // ReadSettings opens it. Binary mode leaves the written line ends as they are.
  std::ofstream(path, std::ios::binary) << "[Config]\r\nWinWidth=99999999999\r\nWinHeight=-2147483648\r\n";
  TestProgram p;
  ReadSettings(p.cx, path.string());
  // The width in the file is too big for an int and must come out positive, not wrapped to a
  // negative number. The listing expected below, kIntMax - 11 wide, shows that it is held at
  // kIntMax.
  ASSERT_GT(p.st().WinWidth, 0);
  // Reading the settings is followed by an explicit move of the window, since FitListing works
  // from the window's geometry.
  p.ui.SetGeometry(WindowId::Main, {p.st().WinLeft, p.st().WinTop, p.st().WinWidth, p.st().WinHeight});
  FitListing(p.cx);
  EXPECT_EQ(p.ui.listingPlace, (Geometry{5, 5, kIntMax - 11, 0}));
}

TEST(MainWindow, FontSizeReplacesTheFontAndChecksOnlyThatSize) {
  TestProgram p;
  // Size 10 starts checked so that the first change has a mark to clear. The order 12, 14, 10
  // makes each step a real change and ends by setting the first mark again.
  p.menu.SetChecked(MenuId::FontSize10, true);
  for (int points : {12, 14, 10}) {
    FontSize(p.cx, points);
    EXPECT_EQ(p.st().ListingFont.face, "Parallax");
    EXPECT_EQ(p.st().ListingFont.size, points);
    EXPECT_EQ(p.ui.listingFont.size, points);
    EXPECT_EQ(p.menu.Checked(MenuId::FontSize10), points == 10);
    EXPECT_EQ(p.menu.Checked(MenuId::FontSize12), points == 12);
    EXPECT_EQ(p.menu.Checked(MenuId::FontSize14), points == 14);
  }
}

// The menu check holds the setting: the command flips it and gives the new value to the open tool
// windows. The two opened windows start topmost to agree with the check. The COG viewer stays
// closed throughout, to show that the command neither opens it nor marks it topmost.
TEST(MainWindow, ViewersOnTopFlipsAndAppliesToEveryOpenToolWindow) {
  TestProgram p;
  p.menu.SetChecked(MenuId::ViewersOnTop, true);
  p.ui.OpenWindow(WindowId::HubViewer);
  p.ui.OpenWindow(WindowId::PinWindow);
  p.ui.SetTopmost(WindowId::HubViewer, true);
  p.ui.SetTopmost(WindowId::PinWindow, true);

  ViewersOnTop(p.cx);
  EXPECT_FALSE(p.menu.Checked(MenuId::ViewersOnTop));
  EXPECT_FALSE(p.ui.windows[WindowId::HubViewer].topmost);
  EXPECT_FALSE(p.ui.windows[WindowId::PinWindow].topmost);
  EXPECT_FALSE(p.ui.windows[WindowId::CogViewer].open);

  ViewersOnTop(p.cx);
  EXPECT_TRUE(p.menu.Checked(MenuId::ViewersOnTop));
  EXPECT_TRUE(p.ui.windows[WindowId::HubViewer].topmost);
  EXPECT_TRUE(p.ui.windows[WindowId::PinWindow].topmost);
  EXPECT_FALSE(p.ui.windows[WindowId::CogViewer].topmost);
}

// Two calls bring the check back to where it began. The empty call and message lists show that the
// switch itself sets nothing else going.
TEST(MainWindow, AutoModeOnlyFlipsItsCheck) {
  TestProgram p;
  AutoMode(p.cx);
  EXPECT_TRUE(p.menu.Checked(MenuId::AutoMode));
  AutoMode(p.cx);
  EXPECT_FALSE(p.menu.Checked(MenuId::AutoMode));
  EXPECT_TRUE(p.components.calls.empty());
  EXPECT_TRUE(p.ui.messageBoxes.empty());
}

// Runs each case in a fresh working folder, where the manual is looked up.
class ManualTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The working folder belongs to the whole process, so it is kept here for TearDown to restore;
    // otherwise later tests would run in the wrong place.
    before_ = std::filesystem::current_path();
    // The process id keeps test runs at the same time out of each other's folder, and the removal
    // below clears what an earlier process with the same id may have left.
    dir_ = std::filesystem::temp_directory_path() / ("owlet-manual-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // Leaves the folder before deleting it, so the process is never left in a working folder that
    // is gone.
    std::filesystem::current_path(before_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path before_, dir_;
};

TEST_F(ManualTest, PresentManualIsOpenedWithTheDesktop) {
  // The content matters only in not being empty, since an empty file counts as no manual.
  std::ofstream(kManualFile) << "%PDF-1.4";
  TestProgram p;
  UsersManual(p.cx);
  ASSERT_EQ(p.ui.opened.size(), 1u);
  EXPECT_EQ(p.ui.opened[0], "OWLET User's Manual.pdf");
  EXPECT_TRUE(p.ui.messageBoxes.empty());
}

// A name that exists is not enough: an empty file and a folder are reported just like a missing
// manual, and nothing is opened.
TEST_F(ManualTest, MissingEmptyOrFolderManualIsReported) {
  const auto missing = [] {};
  const auto empty = [] { std::ofstream{kManualFile}; };
  const auto folder = [] { std::filesystem::create_directory(kManualFile); };
  // The three lambdas have different types, so each is wrapped in std::function to stand in one
  // list.
  for (const auto& make : {std::function<void()>(missing), std::function<void()>(empty),
                           std::function<void()>(folder)}) {
    // Clears the previous case's file or folder; remove_all handles both and accepts that there is
    // nothing to remove.
    std::filesystem::remove_all(kManualFile);
    make();
    // A new program for each case, so the count of one message box below is this case's own.
    TestProgram p;
    UsersManual(p.cx);
    EXPECT_TRUE(p.ui.opened.empty());
    ASSERT_EQ(p.ui.messageBoxes.size(), 1u);
    EXPECT_EQ(p.ui.messageBoxes[0].first, "Error");
    // The second line names the folder looked in and what to do; status
    // field 1 says it too.
    const std::string tried = "looked in " + std::filesystem::current_path().string() +
                              ": start owlet in the folder that holds the manual (the build makes it in its"
                              " build folder), or link it into this one";
    EXPECT_EQ(p.ui.messageBoxes[0].second, "OWLET User's Manual.pdf - not found!\n" + tried);
    EXPECT_EQ(p.ui.status[1], tried);
  }
}

// The address goes through the same opening call as the manual, so it is found in the same list.
TEST(MainWindow, WebsiteOpensTheMakersPage) {
  TestProgram p;
  Website(p.cx);
  ASSERT_EQ(p.ui.opened.size(), 1u);
  EXPECT_EQ(p.ui.opened[0], kWebsiteAddress);
}

}  // namespace
}  // namespace owlet
