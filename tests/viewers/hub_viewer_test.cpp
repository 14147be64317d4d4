/*
 * Checks the hub RAM viewer, which shows a held page of 512 bytes as 128 rows of one long each.
 * HubPage and HubAddress in the program state supply the bytes and row labels, so changing the
 * format or reopening needs no traffic. Update and paging work out an address from AddressField
 * and, with the port open, request that page before refilling the rows. The same field also
 * accepts the word that saves the held page to longdata.txt. Tests that expect a reply must open
 * the port and script the line first.
 */
#include "viewers/hub_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/kernel_link.h"
#include "tests/support/test_program.h"
#include "text/number_text.h"

namespace owlet {
namespace {

namespace fs = std::filesystem;
using testing::TestProgram;

// Binary mode keeps the carriage returns, so files compare byte for byte. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of its own for each test that writes files.
struct TempFolder {
  fs::path path;
  // Whatever an earlier run left under this name is removed first, so a test starts with an empty
  // folder. Tests must use different names, or they would delete each other's files.
  explicit TempFolder(const std::string& name) : path(fs::temp_directory_path() / ("owlet_viewers_" + name)) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempFolder() { fs::remove_all(path); }
};

// Answers every hub page request with the page the test holds.
void AnswerPages(TestProgram& p, const std::vector<uint8_t>& page) {
  // The page is copied into the handler, so later changes to the caller's vector have no effect,
  // while p is held by reference. The requested address is ignored; tests check it through the
  // packets sent.
  p.line.onWrite = [&p, page](const std::vector<uint8_t>& w) {
    if (w.size() == 4 && w[0] == 0x05 && (w[1] & 0x7F) == 'm') p.line.Feed(page, 1000);
  };
}

// The first byte is the lowest, so 44 43 42 41 reads as $41424344. The word format puts the low
// word first, 4344 4142, and the byte format keeps memory order, hence DCBA.
TEST(HubViewerRows, TheFourFormatsOfTheSameLong) {
  const char* expected[] = {
      "7F00: L 41424344  W 4344 4142",
      "7F00: L $41424344  dec 1094861636",
      "7F00: $B 44 43 42 41  'B DCBA",
      "7F00: L %01000001010000100100001101000100",
  };
  TestProgram p;
  p.st().HubAddress = 0x7F00;
  p.st().HubPage[0] = 0x44;
  p.st().HubPage[1] = 0x43;
  p.st().HubPage[2] = 0x42;
  p.st().HubPage[3] = 0x41;
  HubViewer viewer;
  OpenHubViewer(p.cx, viewer);
  for (int format = 0; format < 4; ++format) {
    viewer.Format = format;
    // Set again for each format, so that the -1 below must come from this fill.
    viewer.SelectedRow = 5;
    HubFormatEvent(p.cx, viewer);
    EXPECT_EQ(viewer.Rows[0], expected[format]) << format;
    EXPECT_EQ(viewer.Rows[1], format == 2 ? "7F04: $B 00 00 00 00  'B ...." : viewer.Rows[1]);
    EXPECT_EQ(viewer.SelectedRow, -1);  // every fill loses the selection
  }
  EXPECT_TRUE(p.line.sent.empty());  // changing the format reads nothing
}

// Address $12340 has five digits and its label keeps 1234; the next row, at $12344, therefore gets
// the same label.
TEST(HubViewerRows, NegativeLongsAndWideAddresses) {
  TestProgram p;
  p.st().HubAddress = 0x12340;  // more than four digits: the first four stay
  // The fourth byte is the highest of the long, so 80 there sets bit 31 and makes the decimal text
  // negative.
  for (int k = 0; k < 4; ++k) p.st().HubPage[static_cast<size_t>(k)] = k == 3 ? 0x80 : 0;
  for (int k = 4; k < 8; ++k) p.st().HubPage[static_cast<size_t>(k)] = 0xFF;
  HubViewer viewer;
  OpenHubViewer(p.cx, viewer);
  EXPECT_EQ(viewer.Rows[0], "1234: L 80000000  W 0000 8000");
  EXPECT_EQ(viewer.Rows[1], "1234: L FFFFFFFF  W FFFF FFFF");
  viewer.Format = 1;
  HubFormatEvent(p.cx, viewer);
  EXPECT_EQ(viewer.Rows[0], "1234: L $80000000  dec -2147483648");
  EXPECT_EQ(viewer.Rows[1], "1234: L $FFFFFFFF  dec -1");
  viewer.Format = 3;
  HubFormatEvent(p.cx, viewer);
  EXPECT_EQ(viewer.Rows[0], "1234: L %1" + std::string(31, '0'));
}

// The limit lies between 13 and 14: from 14 up the byte itself goes into the text, control
// characters and values above 127 included.
TEST(HubViewerRows, BytesBelowFourteenShowAsDots) {
  const struct {
    uint8_t byte;
    char shown;
  } cases[] = {{0, '.'}, {9, '.'}, {10, '.'}, {13, '.'}, {14, '\x0E'}, {31, '\x1F'},
               {' ', ' '}, {'A', 'A'}, {0xE9, '\xE9'}, {0xFF, '\xFF'}};
  for (const auto& c : cases) {
    TestProgram p;
    p.st().HubPage.fill(c.byte);
    HubViewer viewer;
    OpenHubViewer(p.cx, viewer);
    viewer.Format = 2;
    HubFormatEvent(p.cx, viewer);
    const std::string hex = PadLeft(HexText(c.byte), 2);
    // Row 127 starts at 127 * 4 = 508, which is $1FC.
    EXPECT_EQ(viewer.Rows[127], "01FC: $B " + hex + " " + hex + " " + hex + " " + hex + "  'B " +
                                    std::string(4, c.shown))
        << int{c.byte};
  }
}

// The field says PAR, but the labels come from HubAddress, since opening shows the page already
// held and requests nothing. A format chosen earlier goes back to 0.
TEST(HubViewerOpen, ShowsTheHeldPageLabelledFromHubAddressWithPar) {
  TestProgram p;
  p.menu.SetChecked(MenuId::ViewersOnTop, true);
  p.st().ListingFont.size = 12;
  HubViewer viewer;
  viewer.Format = 3;
  OpenHubViewer(p.cx, viewer);
  const auto& w = p.ui.windows[WindowId::HubViewer];
  EXPECT_EQ(w.title, "MainRAM viewer");
  EXPECT_TRUE(w.topmost);
  EXPECT_EQ(viewer.AddressField, "PAR");
  EXPECT_EQ(viewer.Format, 0);
  EXPECT_EQ(viewer.FormatItems, (std::vector<std::string>{"$L $W", "$L dec", "$B 'B", "%L"}));
  EXPECT_EQ(viewer.ListFont.size, 12);
  ASSERT_EQ(viewer.Rows.size(), 128u);
  EXPECT_EQ(viewer.Rows[0], "0000: L 00000000  W 0000 0000");
  EXPECT_EQ(viewer.Rows[127], "01FC: L 00000000  W 0000 0000");
  EXPECT_TRUE(p.line.sent.empty());
}

TEST(HubViewerOpen, FillWhileClosedDoesNothing) {
  TestProgram p;
  HubViewer viewer;
  p.ui.Watch(viewer.Changed, ModelId::HubViewer);
  FillHubViewer(p.cx, viewer);
  EXPECT_TRUE(viewer.Rows.empty());
  EXPECT_EQ(p.ui.modelChanges[ModelId::HubViewer], 0);
}

// PAR in any letter case takes the address from the cog image. Other text is read as hex with the
// remaining characters skipped, so "done" gives $DE and "PAR " with its blank gives $A. A packet
// carries only 16 bits: 12345 is kept whole in HubAddress but requested as 2345.
TEST(HubViewerAddress, TheFieldSelectsParOrReadsAsHex) {
  const struct {
    const char* field;
    int32_t address;
    const char* packet;
  } cases[] = {
      {"PAR", 0x1230, "m 1230"}, {"par", 0x1230, "m 1230"}, {"Par", 0x1230, "m 1230"},
      {"PAR ", 0xA, "m 00A"},  // only the A is a hex digit
      {"$100", 0x100, "m 100"},  {"7f00", 0x7F00, "m 7F00"}, {"done", 0xDE, "m 0DE"},
      {"", 0, "m 000"},          {"xyz", 0, "m 000"},         {"12345", 0x12345, "m 2345"},
  };
  for (const auto& c : cases) {
    TestProgram p;
    OpenPort(p.cx);
    std::vector<uint8_t> page(512, 0x11);
    AnswerPages(p, page);
    p.st().CogImage[kParRegister] = 0x1230;
    HubViewer viewer;
    OpenHubViewer(p.cx, viewer);
    viewer.AddressField = c.field;
    HubUpdate(p.cx, viewer);
    EXPECT_EQ(p.st().HubAddress, c.address) << c.field;
    EXPECT_EQ(p.line.Packets(), std::vector<std::string>{c.packet}) << c.field;
    // The last byte shows that the whole page was taken over, not just the part in the first row.
    EXPECT_EQ(p.st().HubPage[511], 0x11);
    EXPECT_EQ(viewer.Rows[0], PadLeft(HexText(c.address), 4) + ": L 11111111  W 1111 1111") << c.field;
  }
}

// With the port closed, update leaves HubAddress alone, so the held bytes keep their true labels:
// row 1 is $40 + 4. Paging differs, as it moves the address even then.
TEST(HubViewerAddress, UpdateWithThePortClosedRefillsFromTheHeldPage) {
  TestProgram p;
  p.st().HubAddress = 0x40;
  p.st().HubPage[4] = 0x7;
  HubViewer viewer;
  OpenHubViewer(p.cx, viewer);
  viewer.AddressField = "200";
  HubUpdate(p.cx, viewer);
  EXPECT_EQ(p.st().HubAddress, 0x40);
  EXPECT_EQ(viewer.Rows[1], "0044: L 00000007  W 0007 0000");
  EXPECT_TRUE(p.line.sent.empty());
}

// The new address is stored even though the reply fails. Only 100 of the 512 bytes arrive and none
// of them is used, so row 0 still shows the 33 held before, now labelled 0800.
TEST(HubViewerAddress, AShortReplyKeepsTheBytesButLabelsThemWithTheNewAddress) {
  TestProgram p;
  OpenPort(p.cx);
  p.line.onWrite = [&p](const std::vector<uint8_t>&) { p.line.Feed(std::vector<uint8_t>(100, 0x22), 1000); };
  p.st().HubPage[0] = 0x33;
  HubViewer viewer;
  OpenHubViewer(p.cx, viewer);
  viewer.AddressField = "800";
  HubUpdate(p.cx, viewer);
  ASSERT_EQ(p.ui.messageBoxes.size(), 1u);
  EXPECT_EQ(p.ui.messageBoxes[0].second, "no data 100");
  EXPECT_EQ(p.st().HubAddress, 0x800);
  EXPECT_EQ(viewer.Rows[0], "0800: L 00000033  W 0033 0000");
}

// A step starts from the address in the field: $600 + $200 gives $800, and stepping back lands on
// the PAR value, so the field shows the word again.
TEST(HubViewerPaging, StepsByAPageStopsAtZeroAndReturnsToPar) {
  TestProgram p;  // port closed: the address moves, the bytes stay
  p.st().CogImage[kParRegister] = 0x600;
  HubViewer viewer;
  OpenHubViewer(p.cx, viewer);

  HubNextPage(p.cx, viewer);
  EXPECT_EQ(p.st().HubAddress, 0x800);
  EXPECT_EQ(viewer.AddressField, "800");
  EXPECT_EQ(viewer.Rows[0].substr(0, 6), "0800: ");

  HubPreviousPage(p.cx, viewer);
  EXPECT_EQ(p.st().HubAddress, 0x600);
  EXPECT_EQ(viewer.AddressField, "PAR");

  // HubAddress is $600 here, and a step back from it would give $400. The result is 0 because the
  // typed $100 is the start and a negative address is held at 0.
  viewer.AddressField = "100";
  HubPreviousPage(p.cx, viewer);
  EXPECT_EQ(p.st().HubAddress, 0);
  EXPECT_EQ(viewer.AddressField, "0");
  EXPECT_EQ(viewer.Rows[0].substr(0, 6), "0000: ");

  viewer.AddressField = "FFFF";
  HubNextPage(p.cx, viewer);  // no upper bound
  EXPECT_EQ(p.st().HubAddress, 0x101FF);
  EXPECT_EQ(viewer.AddressField, "101FF");
  EXPECT_EQ(viewer.Rows[0].substr(0, 6), "101F: ");
  EXPECT_TRUE(p.line.sent.empty());
}

TEST(HubViewerPaging, ReadsTheNewPageWithThePortOpen) {
  TestProgram p;
  OpenPort(p.cx);
  std::vector<uint8_t> page(512, 0);
  page[0] = 0x5A;
  AnswerPages(p, page);
  HubViewer viewer;
  OpenHubViewer(p.cx, viewer);
  // The dollar sign is accepted on input but not written back: $7E00 + $200 appears as 8000.
  viewer.AddressField = "$7E00";
  HubNextPage(p.cx, viewer);
  EXPECT_EQ(p.line.Packets(), std::vector<std::string>{"m 8000"});
  EXPECT_EQ(viewer.AddressField, "8000");
  EXPECT_EQ(viewer.Rows[0], "8000: L 0000005A  W 005A 0000");
}

// The 512 bytes make 128 longs, two to a line, hence 64 lines.
TEST(HubViewerSave, SaveWritesSixtyFourLongLinesAndSaysDone) {
  TempFolder folder("save");
  TestProgram p;
  for (int k = 0; k < 512; ++k) p.st().HubPage[static_cast<size_t>(k)] = static_cast<uint8_t>(k);
  // Clears the third and fourth longs, so the second line of the file covers how zero is written.
  for (int k = 8; k < 16; ++k) p.st().HubPage[static_cast<size_t>(k)] = 0;
  const std::string expected = ReadFile(fs::path(OWLET_FIXTURES) / "viewers" / "longdata.txt");
  // ReadFile returns an empty string for a missing fixture, so this stops the test with a clear
  // cause before any comparison.
  ASSERT_FALSE(expected.empty());

  // SpinPath as the scanner sets it (with its separator), and as a settings file may give it.
  for (const std::string& spinPath : {folder.path.string() + "/", folder.path.string()}) {
    HubViewer viewer;
    OpenHubViewer(p.cx, viewer);
    p.st().SpinPath = spinPath;
    {
      // The stream closes at the end of this block, before the save. A saved line has at most 31
      // characters, so the file stays below 2000, and any of the 5000 left over would show in the
      // comparison.
      std::ofstream old(folder.path / "longdata.txt");
      old << std::string(5000, 'x');  // an older, longer file is replaced
    }
    viewer.AddressField = "save";
    HubAddressEvent(p.cx, viewer);
    EXPECT_EQ(ReadFile(folder.path / "longdata.txt"), expected) << spinPath;
    EXPECT_EQ(viewer.AddressField, "done");
  }
  EXPECT_TRUE(p.line.sent.empty());
}

TEST(HubViewerSave, AnEmptySpinPathSavesInTheCurrentFolder) {
  TempFolder folder("cwd");
  const fs::path before = fs::current_path();
  fs::current_path(folder.path);
  TestProgram p;
  p.st().HubPage[511] = 0xFF;
  p.st().HubPage[510] = 0xFF;
  p.st().HubPage[509] = 0xFF;
  p.st().HubPage[508] = 0xFF;
  HubViewer viewer;
  viewer.AddressField = "save";
  HubAddressEvent(p.cx, viewer);
  // The current folder belongs to the whole process, so it is put back before the checks and
  // before TempFolder deletes the directory.
  fs::current_path(before);
  const std::string text = ReadFile(folder.path / "longdata.txt");
  std::string zeros;
  for (int n = 0; n < 63; ++n) zeros += "    long  $0,$0\r\n";
  EXPECT_EQ(text, zeros + "    long  $0,$FFFFFFFF\r\n");
}

// Case, a trailing blank and a missing or extra letter each prevent the save, and the text stays
// as typed.
TEST(HubViewerSave, OnlyTheExactWordSaves) {
  TempFolder folder("words");
  for (const char* word : {"Save", "save ", "SAVE", "sav", "saved"}) {
    TestProgram p;
    p.st().SpinPath = folder.path.string() + "/";
    HubViewer viewer;
    viewer.AddressField = word;
    HubAddressEvent(p.cx, viewer);
    EXPECT_FALSE(fs::exists(folder.path / "longdata.txt")) << word;
    EXPECT_EQ(viewer.AddressField, word);
  }
}

// Two causes are tried: a directory that already has the file's name, and a target folder that
// does not exist. In both, the only sign is that the field keeps "save" and does not turn to
// "done".
TEST(HubViewerSave, AFileThatCannotBeMadeChangesNothing) {
  TempFolder folder("blocked");
  fs::create_directory(folder.path / "longdata.txt");  // a folder in the file's place
  for (const std::string& spinPath : {folder.path.string() + "/", std::string("/nonexistent/owlet/folder/")}) {
    TestProgram p;
    p.st().SpinPath = spinPath;
    HubViewer viewer;
    p.ui.Watch(viewer.Changed, ModelId::HubViewer);
    OpenHubViewer(p.cx, viewer);
    // Taken after opening, so notifications from the opening itself are not counted against the
    // save.
    const int changes = p.ui.modelChanges[ModelId::HubViewer];
    viewer.AddressField = "save";
    HubAddressEvent(p.cx, viewer);
    EXPECT_EQ(viewer.AddressField, "save") << spinPath;
    EXPECT_EQ(p.ui.modelChanges[ModelId::HubViewer], changes);
    EXPECT_TRUE(p.ui.messageBoxes.empty());
    EXPECT_EQ(p.ui.status[1], "");
  }
}

// The list is 10 narrower and 35 lower than the client area: 400 by 300 gives 390 by 265. The row
// below starts 25 above the bottom edge and its label 23 above, while the horizontal positions
// stay fixed. At the smallest int the list stops at 0 and both heights stay at that minimum.
TEST(HubViewerLayout, FollowsTheClientSize) {
  const struct {
    int width, height;
    ControlRect list;
    int rowY, labelY;
  } cases[] = {
      {289, 205, {5, 5, 279, 170}, 180, 182},  // the creation size keeps the creation rows
      {400, 300, {5, 5, 390, 265}, 275, 277},
      // Sizes as a settings file may give them: nothing overflows.
      {std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), {5, 5, 0, 0},
       std::numeric_limits<int>::min(), std::numeric_limits<int>::min()},
  };
  for (const auto& c : cases) {
    TestProgram p;
    HubViewer viewer;
    OpenHubViewer(p.cx, viewer);
    p.ui.SetGeometry(WindowId::HubViewer, Geometry{284, 247, c.width, c.height});
    LayoutHubViewer(p.cx, viewer);
    EXPECT_EQ(viewer.List, c.list);
    EXPECT_EQ(viewer.FormatBox, (ControlRect{5, c.rowY, 70, 100}));
    EXPECT_EQ(viewer.FromAddrLabel, (ControlRect{80, c.labelY, 50, 15}));
    EXPECT_EQ(viewer.AddressBox, (ControlRect{135, c.rowY, 50, 20}));
    EXPECT_EQ(viewer.PreviousButton, (ControlRect{187, c.rowY, 18, 20}));
    EXPECT_EQ(viewer.NextButton, (ControlRect{206, c.rowY, 18, 20}));
    EXPECT_EQ(viewer.UpdateButton, (ControlRect{225, c.rowY, 60, 20}));
  }
}

}  // namespace
}  // namespace owlet
