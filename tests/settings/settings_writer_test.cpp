// Writing "OWLET.ini": the exact text, where its values come from, and that a
// failed save leaves the old file as it was.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/settings_file.h"
#include "tests/support/scratch_folder.h"
#include "tests/settings/settings_values.h"
#include "tests/support/test_program.h"
#include "tests/support/unprivileged.h"

namespace owlet::testing {
namespace {

namespace fs = std::filesystem;

void OpenAt(TestProgram& p, WindowId id, Geometry g) {
  p.ui.windows[id].open = true;
  p.ui.windows[id].geometry = g;
}

// A program as the user might save it: main window placed, switches set.
void Baseline(TestProgram& p) {
  p.st().ComNr = 3;
  p.st().BinPath = "C:\\bin";
  p.st().SpinPath = "D:\\src\\";
  p.menu.SetChecked(MenuId::AutoMode, true);
  p.menu.SetChecked(MenuId::ViewersOnTop, true);
  OpenAt(p, WindowId::Main, {228, 81, 661, 516});
}

struct WriterCase {
  const char* name;
  std::function<void(TestProgram&)> setup;  // after Baseline
  std::string expected;
};

const WriterCase kCases[] = {
    {"NoToolWindowOpenGivesElevenLines",
     [](TestProgram& p) {
       // The value read is 2; the check mark is what is saved.
       p.st().AutoDis = 2;
       // Geometry kept from start-up is not what is saved.
       p.st().HubWidth = 289;
       p.st().WinLeft = 100;
     },
     "* OWLET Settings * v0.1\r\n"
     "[Config]\r\n"
     "ComNr=3\r\n"
     "BinPath=C:\\bin\r\n"
     "AutoDis=1\r\n"
     "SpinPath=D:\\src\\\r\n"
     "WinLeft=228\r\n"
     "WinTop=81\r\n"
     "WinWidth=661\r\n"
     "WinHeight=516\r\n"
     "WinMode=64\r\n"},
    {"AllToolWindowsOpenGivesTwentyOneLines",
     [](TestProgram& p) {
       p.menu.SetChecked(MenuId::AutoMode, false);
       p.menu.SetChecked(MenuId::ViewersOnTop, false);
       p.st().SpinPath = "C:\\J\xFCrgen\\";
       OpenAt(p, WindowId::Main, {-8, -2147483647 - 1, 700, 540});
       OpenAt(p, WindowId::HubViewer, {-40, 247, 289, 205});
       OpenAt(p, WindowId::CogViewer, {5, 6, 280, 265});
       OpenAt(p, WindowId::PinWindow, {635, 270, 282, 226});
     },
     "* OWLET Settings * v0.1\r\n"
     "[Config]\r\n"
     "ComNr=3\r\n"
     "BinPath=C:\\bin\r\n"
     "AutoDis=0\r\n"
     "SpinPath=C:\\J\xFCrgen\\\r\n"
     "WinLeft=-8\r\n"
     "WinTop=-2147483648\r\n"
     "WinWidth=700\r\n"
     "WinHeight=540\r\n"
     "HubLeft=-40\r\n"
     "HubTop=247\r\n"
     "HubWidth=289\r\n"
     "HubHeight=205\r\n"
     "CogLeft=5\r\n"
     "CogTop=6\r\n"
     "CogWidth=280\r\n"
     "CogHeight=265\r\n"
     "PinLeft=635\r\n"
     "PinTop=270\r\n"
     "WinMode=7\r\n"},
    {"AboutPanelCountsAsThePinWindow",
     [](TestProgram& p) {
       p.st().AboutMode = true;
       OpenAt(p, WindowId::PinWindow, {0, 300, 282, 226});
     },
     "* OWLET Settings * v0.1\r\n"
     "[Config]\r\n"
     "ComNr=3\r\n"
     "BinPath=C:\\bin\r\n"
     "AutoDis=1\r\n"
     "SpinPath=D:\\src\\\r\n"
     "WinLeft=228\r\n"
     "WinTop=81\r\n"
     "WinWidth=661\r\n"
     "WinHeight=516\r\n"
     "PinLeft=0\r\n"
     "PinTop=300\r\n"
     "WinMode=68\r\n"},
};

void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

class WriterTest : public ::testing::TestWithParam<WriterCase> {};

TEST_P(WriterTest, WritesExactText) {
  const WriterCase& c = GetParam();
  ScratchFolder folder;
  const std::string path = folder.File("OWLET.ini");
  // An older, longer file must be replaced whole, not overwritten in part.
  WriteFile(path, std::string(4000, 'x'));
  TestProgram p;
  Baseline(p);
  c.setup(p);
  const SettingsValues before = ValuesOf(p.st());

  WriteSettings(p.cx, path);

  EXPECT_EQ(ReadFile(path), c.expected);
  EXPECT_EQ(ValuesOf(p.st()), before) << "saving must not change the state";
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator{}), 1)
      << "no temporary file may be left behind";
}

INSTANTIATE_TEST_SUITE_P(Windows, WriterTest, ::testing::ValuesIn(kCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(WriterRoundTrip, ReadBackGivesTheSavedValues) {
  ScratchFolder folder;
  const std::string path = folder.File("OWLET.ini");
  TestProgram saver;
  Baseline(saver);
  saver.st().BinPath = "  C:\\bin dir \t";
  saver.st().SpinPath = "C:\\J\xFCrgen\\";
  saver.menu.SetChecked(MenuId::ViewersOnTop, false);
  OpenAt(saver, WindowId::Main, {-2147483647 - 1, 2147483647, 661, 516});
  OpenAt(saver, WindowId::HubViewer, {-40, 247, 300, 210});
  OpenAt(saver, WindowId::CogViewer, {5, 6, 280, 265});
  OpenAt(saver, WindowId::PinWindow, {640, 271, 282, 226});
  WriteSettings(saver.cx, path);

  TestProgram reader;
  SetValues(reader.st(), StaleValues());
  ReadSettings(reader.cx, path);

  // The reader trims texts, so blanks around BinPath do not survive.
  const SettingsValues expected{3,   1,   7,   "C:\\bin dir", "C:\\J\xFCrgen\\",
                                -2147483647 - 1, 2147483647, 661, 516,
                                -40, 247, 300, 210, 5, 6, 280, 265, 640, 271};
  EXPECT_EQ(ValuesOf(reader.st()), expected);
}

// The Terminal, added after the three viewers, saves its geometry after
// theirs and adds 8 to WinMode; it comes back from them.
TEST(WriterRoundTrip, TheTerminalKeepsItsGeometryAndItsBit) {
  ScratchFolder folder;
  const std::string path = folder.File("OWLET.ini");
  TestProgram saver;
  Baseline(saver);
  OpenAt(saver, WindowId::PinWindow, {640, 271, 282, 226});
  OpenAt(saver, WindowId::Terminal, {300, 500, 480, 200});
  WriteSettings(saver.cx, path);
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("PinTop=271\r\nTermLeft=300\r\nTermTop=500\r\nTermWidth=480\r\nTermHeight=200\r\n"
                      "WinMode=76\r\n"),
            std::string::npos)
      << text;

  TestProgram reader;
  ReadSettings(reader.cx, path);
  EXPECT_EQ(reader.st().TermLeft, 300);
  EXPECT_EQ(reader.st().TermTop, 500);
  EXPECT_EQ(reader.st().TermWidth, 480);
  EXPECT_EQ(reader.st().TermHeight, 200);
  EXPECT_EQ(reader.st().WinMode, 76);
}

TEST(WriterRoundTrip, BinPathReadIsWrittenBackTrimmed) {
  ScratchFolder folder;
  const std::string path = folder.File("OWLET.ini");
  WriteFile(path, "[Config]\r\nBinPath= \t E:\\Prop Tool\\bin \r\nAutoDis=2\r\n");
  TestProgram p;
  ReadSettings(p.cx, path);
  p.menu.SetChecked(MenuId::AutoMode, p.st().AutoDis != 0);  // as start-up does

  WriteSettings(p.cx, path);

  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("\r\nBinPath=E:\\Prop Tool\\bin\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nAutoDis=1\r\n"), std::string::npos) << text;
}

// A save that cannot be completed leaves everything as it was and says
// nothing.
void ExpectNothingReported(const TestProgram& p) {
  EXPECT_TRUE(p.ui.messageBoxes.empty());
  EXPECT_TRUE(p.ui.statusHistory[0].empty());
  EXPECT_TRUE(p.ui.statusHistory[1].empty());
}

TEST(WriterFailure, MissingFolderCreatesNothing) {
  ScratchFolder folder;
  TestProgram p;
  Baseline(p);

  WriteSettings(p.cx, folder.File("missing/OWLET.ini"));

  EXPECT_TRUE(fs::is_empty(folder.path()));
  ExpectNothingReported(p);
}

TEST(WriterFailure, FolderThatIsAFileStaysUntouched) {
  ScratchFolder folder;
  const std::string notFolder = folder.File("plain");
  WriteFile(notFolder, "data");
  TestProgram p;
  Baseline(p);

  WriteSettings(p.cx, notFolder + "/OWLET.ini");

  EXPECT_EQ(ReadFile(notFolder), "data");
  ExpectNothingReported(p);
}

// A folder whose name holds a line end would end the SpinPath entry and add
// entries of its own, which the next start reads. Such a value is not
// written: the key keeps what the file held, or is left out.
TEST(WriterValues, ATextThatIsNotOneLineKeepsTheSavedValue) {
  struct Case {
    const char* name;
    std::string spinPath;
    std::string before;  // the file before the save; empty: none
    std::string expectedLine;  // the SpinPath line saved, empty: none
    std::string spinPathRead;
  };
  const Case cases[] = {
      {"CR LF and a key of its own", "D:\\src\r\nComNr=99\r\n", "[Config]\r\nSpinPath=C:\\old\\\r\n",
       "SpinPath=C:\\old\\\r\n", "C:\\old\\"},
      {"LF alone", "/home/u/a\nWinMode=7", "[Config]\r\nSpinPath=/home/u/\r\n", "SpinPath=/home/u/\r\n",
       "/home/u/"},
      {"CR alone, no file before", "/home/u/a\rAutoDis=0", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const std::string path = folder.File("OWLET.ini");
    if (!c.before.empty()) WriteFile(path, c.before);
    TestProgram p;
    Baseline(p);
    p.st().SpinPath = c.spinPath;

    WriteSettings(p.cx, path);

    const std::string text = ReadFile(path);
    EXPECT_EQ(text.find("ComNr=99"), std::string::npos) << text;
    const size_t at = text.find("\r\nSpinPath=");
    EXPECT_EQ(at == std::string::npos ? std::string() : text.substr(at + 2, c.expectedLine.size()), c.expectedLine)
        << text;
    // Every line is one of the writer's own: header, group, key=value.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), std::count(text.begin(), text.end(), '\n'));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), c.expectedLine.empty() ? 10 : 11) << text;

    TestProgram next;
    ReadSettings(next.cx, path);
    EXPECT_EQ(next.st().ComNr, 3);
    EXPECT_EQ(next.st().WinMode, 64);
    EXPECT_EQ(next.st().AutoDis, 1);
    EXPECT_EQ(next.st().SpinPath, c.spinPathRead);
  }
}

// A file saved by a Unicode editor, whose BinPath holds an overlong form of
// a line feed: read, saved and read again, the value is what was read, on
// one line, and no text of it becomes a key of its own.
TEST(WriterValues, AnOverlongLineFeedInAUtf8ValueStaysInsideTheValue) {
  const std::pair<const char*, std::string> cases[] = {
      {"in two bytes", "\xC0\x8A"},
      {"in three bytes", "\xE0\x80\x8A"},
  };
  for (const auto& [name, overlong] : cases) {
    SCOPED_TRACE(name);
    ScratchFolder folder;
    const std::string path = folder.File("OWLET.ini");
    WriteFile(path, "\xEF\xBB\xBF[Config]\r\nComNr=3\r\nBinPath=a" + overlong + "ComNr=99\r\n");
    TestProgram first;
    ReadSettings(first.cx, path);

    WriteSettings(first.cx, path);

    const std::string text = ReadFile(path);
    EXPECT_EQ(text.find("\nComNr=99"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), std::count(text.begin(), text.end(), '\n'));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11) << text;
    TestProgram second;
    ReadSettings(second.cx, path);
    EXPECT_EQ(second.st().ComNr, 3);
    EXPECT_EQ(second.st().BinPath, first.st().BinPath);
  }
}

// The whole text a Baseline program saves.
std::string BaselineText() {
  TestProgram p;
  Baseline(p);
  ScratchFolder folder;
  WriteSettings(p.cx, folder.File("OWLET.ini"));
  return ReadFile(folder.File("OWLET.ini"));
}

// The names in the folder, so that a test sees every file a save left.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A read-only OWLET.ini is the user's "leave my settings alone".
TEST(WriterFailure, AReadOnlyFileIsLeftAlone) {
  ScratchFolder folder;
  const std::string path = folder.File("OWLET.ini");
  WriteFile(path, "[Config]\r\nComNr=9\r\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_TRUE(AsUnprivileged(folder.path(), [&] {
    TestProgram p;
    Baseline(p);
    WriteSettings(p.cx, path);
    return ReadFile(path) == "[Config]\r\nComNr=9\r\n" && Names(folder.path()) == std::vector<std::string>{"OWLET.ini"} &&
           p.ui.messageBoxes.empty();
  }));
}

// Where no new file can be made beside it, the file itself is written, as
// a plain save would.
TEST(WriterFailure, AReadOnlyFolderHasItsFileWrittenInPlace) {
  ScratchFolder folder;
  const std::string path = folder.File("OWLET.ini");
  WriteFile(path, "[Config]\r\nComNr=9\r\n");
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const std::string expected = BaselineText();
  EXPECT_TRUE(AsUnprivileged(folder.path(), [&] {
    TestProgram p;
    Baseline(p);
    WriteSettings(p.cx, path);
    return ReadFile(path) == expected && Names(folder.path()) == std::vector<std::string>{"OWLET.ini"};
  }));
}

TEST(WriterFailure, AFolderOfThatNameIsLeftAlone) {
  ScratchFolder folder;
  const std::string path = folder.File("OWLET.ini");
  // A folder of that name with something in it cannot be replaced by a file.
  fs::create_directory(path);
  WriteFile(path + "/kept", "old");
  TestProgram p;
  Baseline(p);

  WriteSettings(p.cx, path);

  EXPECT_EQ(ReadFile(path + "/kept"), "old");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"OWLET.ini"}) << "nothing is left beside it";
  ExpectNothingReported(p);
}

// The save replaces the file the name leads to, with a new file of a name
// no other process holds, and keeps what the old file was.
TEST(WriterReplace, ALinkIsWrittenThroughAndStaysALink) {
  ScratchFolder folder;
  fs::create_directory(folder.path() / "real");
  WriteFile(folder.File("real/settings.ini"), "[Config]\r\nComNr=9\r\n");
  fs::create_symlink("real/settings.ini", folder.path() / "OWLET.ini");
  TestProgram p;
  Baseline(p);

  WriteSettings(p.cx, folder.File("OWLET.ini"));

  EXPECT_TRUE(fs::is_symlink(folder.path() / "OWLET.ini"));
  EXPECT_EQ(fs::read_symlink(folder.path() / "OWLET.ini"), "real/settings.ini");
  EXPECT_EQ(ReadFile(folder.File("real/settings.ini")), BaselineText());
  EXPECT_EQ(Names(folder.path() / "real"), std::vector<std::string>{"settings.ini"});
}

TEST(WriterReplace, ThePermissionsAreKept) {
  ScratchFolder folder;
  const std::string path = folder.File("OWLET.ini");
  WriteFile(path, "[Config]\r\nComNr=9\r\n");
  const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(path, mode);
  TestProgram p;
  Baseline(p);

  WriteSettings(p.cx, path);

  EXPECT_EQ(ReadFile(path), BaselineText());
  EXPECT_EQ(fs::status(path).permissions(), mode);
}

TEST(WriterReplace, ALeftoverTemporaryNameNeitherBlocksNorIsWritten) {
  struct Case {
    const char* name;
    void (*leave)(const ScratchFolder& folder);
    void (*expectKept)(const ScratchFolder& folder);
  };
  const Case cases[] = {
      {"a file of another user (here a folder, which nobody can write)",
       [](const ScratchFolder& f) { fs::create_directory(f.path() / "OWLET.ini.tmp"); },
       [](const ScratchFolder& f) { EXPECT_TRUE(fs::is_directory(f.path() / "OWLET.ini.tmp")); }},
      {"a link to another file",
       [](const ScratchFolder& f) {
         WriteFile(f.File("victim.txt"), "precious");
         fs::create_symlink("victim.txt", f.path() / "OWLET.ini.tmp");
       },
       [](const ScratchFolder& f) {
         EXPECT_EQ(ReadFile(f.File("victim.txt")), "precious");
         EXPECT_TRUE(fs::is_symlink(f.path() / "OWLET.ini.tmp"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const std::string path = folder.File("OWLET.ini");
    WriteFile(path, "[Config]\r\nComNr=9\r\n");
    c.leave(folder);
    TestProgram p;
    Baseline(p);

    WriteSettings(p.cx, path);

    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(ReadFile(path), BaselineText());
    c.expectKept(folder);
  }
}

}  // namespace
}  // namespace owlet::testing
