// Reading "OWLET.ini": which entries count, what absent and odd values give.

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "settings/settings_file.h"
#include "tests/support/scratch_folder.h"
#include "tests/settings/settings_values.h"
#include "tests/support/test_program.h"

namespace owlet::testing {
namespace {

// One settings file and the values it must give. The name also becomes the test's name, so it has
// to be unique and made of letters, digits and underscores.
struct ReaderCase {
  const char* name;
  std::string file;
  std::function<void(SettingsValues&)> change;  // from FileDefaults()
};

// Each change names only the entries the file sets; the others must come out as defaults. That is
// how ignored entries are tested: those before [Config], in another group, in a second [Config] or
// behind a semicolon. A header behind a semicolon does not end the group either.
const ReaderCase kCases[] = {
    {"OnlyConfigHeaderGivesDefaults", "[Config]\r\n", [](SettingsValues&) {}},
    {"NoConfigGroupGivesDefaults", "* OWLET Settings * v0.1\r\n[Other]\r\nComNr=3\r\n",
     [](SettingsValues&) {}},
    {"EmptyFileGivesDefaults", "", [](SettingsValues&) {}},
    {"LetterCaseAndBlanksAroundEquals",
     "[CONFIG]\r\ncomnr \t=\t 9\r\n \tWINLEFT\t= -20\r\nWinTop  =\t+15\r\n",
     [](SettingsValues& v) {
       v.ComNr = 9;
       v.WinLeft = -20;
       v.WinTop = 15;
     }},
    {"PresentValueWithoutDigitsIsZero",
     "[Config]\r\nComNr=\r\nWinLeft=abc\r\nWinTop=$10\r\nWinWidth\r\nAutoDis=-\r\n",
     [](SettingsValues& v) {
       // An entry that is present but has no number gives 0, not its default, even when the equals
       // sign is missing as for WinWidth.
       v.ComNr = 0;
       v.WinLeft = 0;
       v.WinTop = 0;
       v.WinWidth = 0;
       v.AutoDis = 0;
     }},
    {"NumberStopsAtFirstNonDigit", "[Config]\r\nComNr=12px\r\nWinTop=3 4\r\n",
     [](SettingsValues& v) {
       // Reading stops at the first character that is no digit, so 12px gives 12 and "3 4" gives
       // 3.
       v.ComNr = 12;
       v.WinTop = 3;
     }},
    {"OnlyTheFirstConfigGroupCounts",
     "ComNr=1\r\n[Config]\r\nWinTop=2\r\n[Other]\r\nWinLeft=3\r\n[Config]\r\nWinWidth=4\r\nComNr=5\r\n",
     [](SettingsValues& v) { v.WinTop = 2; }},
    {"FirstEntryWins", "[Config]\r\nComNr=3\r\ncomnr=4\r\nCOMNR=5\r\n",
     [](SettingsValues& v) { v.ComNr = 3; }},
    {"IndentedHeaderWithTextAfterBracket", "  [config] main\r\nComNr=2\r\n",
     [](SettingsValues& v) { v.ComNr = 2; }},
    {"HeaderWithoutClosingBracket", "[Config\r\nComNr=2\r\n",
     [](SettingsValues& v) { v.ComNr = 2; }},
    {"AutoDisKeptAsRead", "[Config]\r\nAutoDis=2\r\n", [](SettingsValues& v) { v.AutoDis = 2; }},
    {"WinModeSevenKeptAsRead", "[Config]\r\nWinMode=7\r\n", [](SettingsValues& v) { v.WinMode = 7; }},
    {"WinModeSixtyFiveKeptAsRead", "[Config]\r\nWinMode=65\r\n",
     [](SettingsValues& v) { v.WinMode = 65; }},
    {"NumbersBeyond32BitsAreClamped",
     "[Config]\r\nWinLeft=2147483648\r\nWinTop=-2147483649\r\n"
     "WinWidth=99999999999999999999999999\r\nWinHeight=-2147483648\r\nHubLeft=2147483647\r\n"
     "HubTop=-99999999999999999999999999\r\n",
     [](SettingsValues& v) {
       // 2147483648 is one above the largest 32-bit value and is held at 2147483647; WinHeight and
       // HubLeft sit exactly on the limits and pass unchanged.
       v.WinLeft = 2147483647;
       // Written as a subtraction because 2147483648 by itself does not fit in an int.
       v.WinTop = -2147483647 - 1;
       v.WinWidth = 2147483647;
       v.WinHeight = -2147483647 - 1;
       v.HubLeft = 2147483647;
       v.HubTop = -2147483647 - 1;
     }},
    {"TextsTrimmedOfBlanksAndTabs", "[Config]\r\nBinPath= \t C:\\bin dir \t \r\nSpinPath=a=b\r\n",
     [](SettingsValues& v) {
       v.BinPath = "C:\\bin dir";
       // Only the first equals sign separates name and value; later ones belong to the value.
       v.SpinPath = "a=b";
     }},
    {"Utf8ByteOrderMarkConvertsTexts",
     "\xEF\xBB\xBF[Config]\r\nComNr=4\r\nSpinPath=C:\\J\xC3\xBCrgen\\\r\nBinPath=\xE2\x82\xAC \xE4\xB8\xAD\r\n",
     [](SettingsValues& v) {
       v.ComNr = 4;
       // With the mark the texts are converted from UTF-8: C3 BC becomes FC, the euro sign 80, and
       // a character the code page lacks a question mark.
       v.SpinPath = "C:\\J\xFCrgen\\";
       v.BinPath = "\x80 ?";
     }},
    {"WithoutByteOrderMarkBytesStayAsTheyAre",
     "[Config]\r\nSpinPath=C:\\J\xFCrgen\\\r\nBinPath=\xC3\xBC\r\n",
     [](SettingsValues& v) {
       v.SpinPath = "C:\\J\xFCrgen\\";
       // The same two bytes C3 BC stay two bytes when there is no mark.
       v.BinPath = "\xC3\xBC";
     }},
    {"CommentsAreSkipped", "[Config]\r\n;ComNr=3\r\n \t; WinTop=1\r\n;[Other]\r\nWinLeft=9\r\n",
     [](SettingsValues& v) { v.WinLeft = 9; }},
    {"CrLineEnds", "[Config]\rComNr=1\r\rWinTop=2\rSpinPath=x\r",
     [](SettingsValues& v) {
       // The empty line between the two CRs does not end the group.
       v.ComNr = 1;
       v.WinTop = 2;
       v.SpinPath = "x";
     }},
    {"LfLineEnds", "[Config]\nComNr=1\n\nWinTop=2\nSpinPath=x\n",
     [](SettingsValues& v) {
       v.ComNr = 1;
       v.WinTop = 2;
       v.SpinPath = "x";
     }},
    {"MixedLineEndsAndNoFinalLineEnd", "[Config]\r\nComNr=1\nWinTop=2\rSpinPath=x",
     [](SettingsValues& v) {
       v.ComNr = 1;
       v.WinTop = 2;
       // The last line counts although no line end follows it.
       v.SpinPath = "x";
     }},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

class ReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTest, ReadsExpectedValues) {
  const ReaderCase& c = GetParam();
  ScratchFolder folder;
  const std::string path = folder.File("OWLET.ini");
  WriteFile(path, c.file);
  TestProgram p;
  // The state starts with stale values, so an entry that the reader fails to set does not pass for
  // a default.
  SetValues(p.st(), StaleValues());

  ReadSettings(p.cx, path);

  SettingsValues expected = FileDefaults();
  c.change(expected);
  EXPECT_EQ(ValuesOf(p.st()), expected);
  EXPECT_EQ(ReadFile(path), c.file) << "the reader must not touch the file";
  EXPECT_TRUE(p.ui.messageBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, ReaderTest, ::testing::ValuesIn(kCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

// A missing file leaves the stale values alone, unlike an empty one, which sets the defaults, and
// it gives no message or status text.
TEST(ReaderWithoutFile, ChangesNothing) {
  ScratchFolder folder;
  TestProgram p;
  SetValues(p.st(), StaleValues());

  ReadSettings(p.cx, folder.File("OWLET.ini"));

  EXPECT_EQ(ValuesOf(p.st()), StaleValues());
  EXPECT_TRUE(p.ui.messageBoxes.empty());
  EXPECT_TRUE(p.ui.statusHistory[1].empty());
}

// What opens but gives no settings file to read: a folder of that name, an
// input without end. Each reads as a missing file.
TEST(ReaderWithoutFile, ANameThatIsNoReadableFileCountsAsMissing) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*make)(const std::string& path);
  };
  const Case cases[] = {
      {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
      {"a link to /dev/zero", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case creates the same name, so it needs a fresh folder.
    ScratchFolder folder;
    const std::string path = folder.File("OWLET.ini");
    c.make(path);
    TestProgram p;
    SetValues(p.st(), StaleValues());
    ReadSettings(p.cx, path);
    EXPECT_EQ(ValuesOf(p.st()), StaleValues());
    EXPECT_TRUE(p.ui.messageBoxes.empty());
  }
}

}  // namespace
}  // namespace owlet::testing
