/*
 * Scans short sources and two fixture files and checks what the scan leaves behind: the listing's
 * rows, the address count and line map, the status texts and the window title. Each test sets up a
 * Scanner of its own. Whatever the scan takes in, such as cog longs, an open port or the IDE's
 * title, has to be in place before Scan is called, because the rows are made during the scan. Two
 * tests scan twice with one Scanner, to see what a failed and a successful second scan do to the
 * results of the first.
 */
#include "listing/scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kernel_link.h"
#include "tests/listing/scan_helpers.h"

namespace owlet {
namespace {

using testing::Addresses;
using testing::Scanner;
using testing::Texts;
using testing::WriteTemp;

// The slash at the end matters: a scan stores the folder with its slash in SpinPath, and a later
// test compares that with this whole string.
const std::string kFixtures = std::string(OWLET_FIXTURES) + "/listing/";

struct ExpectedRow {
  const char* addrText;
  bool checked;
  const char* text;
};

// The sizes are asserted first so that the loop cannot index past either list. A mismatch ends
// this helper only, not the test that called it.
void ExpectRows(const Listing& listing, const std::vector<ExpectedRow>& rows) {
  ASSERT_EQ(listing.Rows.size(), rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(listing.Rows[r].AddrText, rows[r].addrText) << "row " << r;
    EXPECT_EQ(listing.Rows[r].Checked, rows[r].checked) << "row " << r;
    EXPECT_EQ(listing.Rows[r].LineText, rows[r].text) << "row " << r;
  }
}

class WorkedExample : public ::testing::TestWithParam<const char*> {};

// The parameter is the suffix of the fixture's name, so both encodings of one source must give
// identical rows.
TEST_P(WorkedExample, One) {
  Scanner s;
  // Register 12 is 0x00C, the address of the row of start; the other addressed rows show zero
  // longs.
  s.p.st().CogImage[12] = 0xA0FFEC01;
  s.Scan(kFixtures + "example1" + GetParam() + ".spin");
  ExpectRows(s.listing, {
      {"", false, "        org 0"},
      {"", false, "' debug kernel"},
      {"000 00000000", false, "entry   long 0,0,0,0,0,0"},
      {"006 00000000", false, "        long 0,0,0,0,0,0"},
      {"00C A0FFEC01", false, "start   mov dira, #1"},
      {"", false, "loop"},
      {"00D 00000000", true, "        xor outa, #1    ' toggle <BP>"},
      {"00E 00000000", false, "        jmp #loop"},
      {"", false, "{ a block"},
      {"", false, "  comment }"},
      {"00F 00000000", false, "table   word 1,2,3"},
      {"011 00000000", false, "msg     byte \"Hello\",0"},
      {"013 00000000", false, "count   res 4"},
      {"017 00000000", false, "x       res 1"},
      {"", false, "        fit 496"},
  });
  const DebugState& st = s.p.st();
  // The first two long rows take six longs each, up to 00C. Three words are six bytes and fill two
  // longs (00F to 011), the six bytes of msg fill two more, count reserves four and x one, so the
  // count ends at 0x18, which is 24.
  EXPECT_EQ(st.AddrCount, 24);
  EXPECT_EQ(st.LineMap[0], 2);
  EXPECT_EQ(st.LineMap[6], 3);
  EXPECT_EQ(st.LineMap[12], 4);
  EXPECT_EQ(st.LineMap[0x17], 13);
  // Only the first address of a row is mapped: 001 lies inside entry's six longs and keeps 0.
  EXPECT_EQ(st.LineMap[1], 0);
  for (const ListingRow& row : s.listing.Rows) EXPECT_EQ(row.Background[1], std::nullopt);
  EXPECT_EQ(s.p.ui.status[1], "COM not activ - no data received");
}

TEST_P(WorkedExample, Two) {
  Scanner s;
  s.Scan(kFixtures + "example2" + GetParam() + ".spin");
  ExpectRows(s.listing, {
      {"", false, "DAT     org 0"},
      {"", false, "a       mov t, #5 { set the count }"},
      {"000 00000000", false, "buf     res 2"},
      {"002 00000000", false, "b       add t, #1"},
      {"", false, "CON"},
      {"", false, "  LIMIT = 10"},
      {"", false, "DAT"},
      {"", false, "        org $20 '<-- ignored by OWLET"},
      {"003 00000000", false, "c       long 0"},
      {"", false, "'old style comment' two semicolons"},
      {"004 00000000", false, "t       long 0[4]"},
  });
  // The row of a, with its brace comment, takes no address, so buf starts at 000. The second org
  // does not move the count, so c follows b at 003, and long 0[4] counts as one long at 004, which
  // makes five.
  EXPECT_EQ(s.p.st().AddrCount, 5);
  // Row 2 is the res line with code after it: it is coloured and also asked to be scrolled into
  // view.
  EXPECT_EQ(s.listing.Rows[2].Background[1], kColourLightRed);
  EXPECT_EQ(s.p.ui.visibleRequests, std::vector<int>{2});
}

// The empty suffix cannot serve as a test name, so its first character, which is NUL, selects
// "ansi".
INSTANTIATE_TEST_SUITE_P(Encodings, WorkedExample, ::testing::Values("", "_utf16"),
                         [](const auto& p) { return std::string(p.param[0] ? "utf16" : "ansi"); });

TEST(Scanner, MarkersCheckRowsAndMarkWatchpoints) {
  Scanner s;
  s.ScanLines({"org 0", "  nop ' <BP>", "  nop ' <WP>", "  nop ' <BP> <WP>", "  nop ' <bp> <wp>",
               "' <BP> on a comment", "  nop"});
  const std::vector<ListingRow>& rows = s.listing.Rows;
  // A watchpoint marker checks its row as well as colouring it. The markers count in upper case
  // only, and also on a comment row that has no address.
  const bool checked[] = {false, true, true, true, false, true, false};
  const std::optional<uint32_t> colour[] = {std::nullopt, std::nullopt, kColourWatchpoint,
                                            kColourWatchpoint, std::nullopt, std::nullopt, std::nullopt};
  for (size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r].Checked, checked[r]) << r;
    EXPECT_EQ(rows[r].TextColour[0], colour[r]) << r;
  }
}

TEST(Scanner, APlantedBreakpointChecksItsRowAndShowsTheReplacedCode) {
  Scanner s;
  DebugState& st = s.p.st();
  // A break instruction in the cog image makes the row show the long from CleanImage instead.
  st.CogImage[1] = BREAK_INSTRUCTION;
  st.CleanImage[1] = 0x12345678;
  // The two images differ here too, but without a break instruction the cog's own long is shown
  // and the row stays unchecked.
  st.CogImage[2] = 0x0000ABCD;
  st.CleanImage[2] = 0x99999999;
  s.ScanLines({"org 0", "  nop", "here", "  nop", "  nop"});
  EXPECT_EQ(s.listing.Rows[2].AddrText, "");
  EXPECT_TRUE(s.listing.Rows[2].Checked);  // the label stands where the next address row starts
  EXPECT_EQ(s.listing.Rows[3].AddrText, "001 12345678");
  EXPECT_TRUE(s.listing.Rows[3].Checked);
  EXPECT_EQ(s.listing.Rows[4].AddrText, "002 0000ABCD");
  EXPECT_FALSE(s.listing.Rows[4].Checked);
}

TEST(Scanner, WarnsWhenCodeFollowsTheFirstRes) {
  struct Case {
    const char* next;
    bool warned;
  };
  // What follows decides: code, a label or an org warns, while a comment, an empty line, a new
  // block or another res does not. An indented fit is accepted, but one in the first column warns,
  // as lbl does there.
  const Case cases[] = {
      {"  nop", true},     {"lbl", true},         {"  org 4", true}, {"fit 496", true},
      {"' comment", false}, {"", false},          {"  fit 496", false}, {"b res 1", false},
      {"CON", false},      {"{ nop", false},      {"b res", false},
  };
  for (const Case& c : cases) {
    Scanner s;
    s.ScanLines({"org 0", "  nop", "a res 1", "b2 res 2", c.next});
    EXPECT_EQ(s.listing.Rows[2].Background[1] == kColourLightRed, c.warned) << c.next;
    // Only the first res of the run is marked, never the second one directly before the offending
    // line.
    EXPECT_FALSE(s.listing.Rows[3].Background[1].has_value()) << c.next;
    if (c.warned) {
      EXPECT_EQ(s.p.ui.status[1], "'res' section must be at end to correspond with Assembler assignement!");
      EXPECT_EQ(s.p.ui.visibleRequests, std::vector<int>{2});
      EXPECT_EQ(s.p.components.calls, std::vector<std::string>{"RefreshCogViewer"});
    } else {
      EXPECT_EQ(s.p.ui.status[1], "COM not activ - no data received") << c.next;
      EXPECT_TRUE(s.p.ui.visibleRequests.empty());
      EXPECT_TRUE(s.p.components.calls.empty());
    }
  }
}

TEST(Scanner, ColoursTheFirstColumnLightRedWhenThePortIsClosed) {
  Scanner closed;
  closed.ScanLines({"org 0", "  nop", "' c"});
  // Both texts go to the same status field in this order, so with a closed port the second
  // replaces "source updated".
  EXPECT_EQ(closed.p.ui.statusHistory[1],
            (std::vector<std::string>{"source updated", "COM not activ - no data received"}));
  for (const ListingRow& row : closed.listing.Rows) EXPECT_EQ(row.Background[0], kColourLightRed);

  Scanner open;
  OpenPort(open.p.cx);
  open.ScanLines({"org 0", "  nop", "' c"});
  EXPECT_EQ(open.p.ui.status[1], "source updated");
  for (const ListingRow& row : open.listing.Rows) EXPECT_EQ(row.Background[0], std::nullopt);
  // Scanning with an open port must not send anything to the chip.
  EXPECT_TRUE(open.p.line.sent.empty());
}

TEST(Scanner, SetsTheTitleFromTheFileOrTheIdeWindow) {
  struct Case {
    const char* file;
    const char* ideTitle;
    const char* title;
  };
  // Only the exact, case-sensitive name asmsource.spin takes its title from the IDE window: the
  // part from the first hyphen up to the next one, its trailing blank included. Any other file
  // name is shown itself.
  const Case cases[] = {
      {"asmsource.spin", "Propeller Tool - blink.spin - [x]", "OWLET - blink.spin "},
      {"asmsource.spin", "BST - blink", "OWLET - blink"},
      {"asmsource.spin", "Propeller Tool", "OWLET -"},
      {"asmsource.spin", "", "OWLET"},
      {"Asmsource.spin", "Propeller Tool - blink.spin", "OWLET - Asmsource.spin"},
      {"blink.spin", "Propeller Tool - other.spin", "OWLET - blink.spin"},
  };
  for (const Case& c : cases) {
    Scanner s;
    s.p.st().IdeWindow = 7;
    s.p.components.windowTitles[7] = c.ideTitle;
    const std::string path = WriteTemp(c.file, "org 0\r\n");
    s.Scan(path);
    EXPECT_EQ(s.p.ui.windows[WindowId::Main].title, c.title) << c.file << " " << c.ideTitle;
    EXPECT_EQ(s.p.st().SpinPath, path.substr(0, path.size() - std::string(c.file).size()));
  }
}

TEST(Scanner, ReadsAtMost254CharactersOfTheIdeTitle) {
  Scanner s;
  s.p.st().IdeWindow = 3;
  // "IDE -" is 5 characters, so 249 of the 300 x's fit within 254.
  s.p.components.windowTitles[3] = "IDE -" + std::string(300, 'x');
  s.Scan(WriteTemp("asmsource.spin", "org 0\r\n"));
  EXPECT_EQ(s.p.ui.windows[WindowId::Main].title, "OWLET -" + std::string(249, 'x'));
}

TEST(Scanner, AFileThatCannotBeOpenedChangesNothingButTheStatus) {
  struct Case {
    std::string path;
    std::string status;
  };
  const Case cases[] = {
      {"/nonexistent/folder/blink.spin", "File not found: /nonexistent/folder/blink.spin"},
      {::testing::TempDir(), "File not found: " + ::testing::TempDir()},  // a folder
      {"/dev/zero", "File too large: /dev/zero"},  // read only so far, not to the memory's end
  };
  for (const Case& c : cases) {
    Scanner s;
    s.Scan(kFixtures + "example1.spin");
    const std::vector<std::string> before = Texts(s.listing);
    const auto lineMap = s.p.st().LineMap;
    // The selection and title get values that the first scan did not leave, so a reset by the
    // failed scan would show.
    s.listing.SelectedRow = 4;
    s.p.ui.windows[WindowId::Main].title = "kept";
    s.Scan(c.path);
    EXPECT_EQ(s.p.ui.status[1], c.status);
    EXPECT_EQ(Texts(s.listing), before);
    EXPECT_EQ(s.listing.SelectedRow, 4);
    EXPECT_EQ(s.p.st().LineMap, lineMap);
    EXPECT_EQ(s.p.st().AddrCount, 24);
    EXPECT_EQ(s.p.st().SpinPath, kFixtures);
    EXPECT_EQ(s.p.ui.windows[WindowId::Main].title, "kept");
  }
}

TEST(Scanner, ANewScanReplacesEverythingOfThePreviousOne) {
  Scanner s;
  s.Scan(kFixtures + "example1.spin");
  s.listing.Rows[4].Checked = true;
  s.listing.SelectedRow = 4;
  const int changes = s.p.ui.modelChanges[ModelId::Listing];
  // Without an org the source gives no rows at all, so whatever remained afterwards would come
  // from the first scan.
  s.ScanLines({"CON", "  X = 1", "PUB main"}, "noorg.spin");
  EXPECT_TRUE(s.listing.Rows.empty());
  EXPECT_EQ(s.listing.SelectedRow, -1);
  EXPECT_EQ(s.p.st().AddrCount, 0);
  for (int32_t row : s.p.st().LineMap) EXPECT_EQ(row, 0);
  EXPECT_EQ(s.p.ui.windows[WindowId::Main].title, "OWLET - noorg.spin");
  EXPECT_EQ(s.p.ui.status[1], "COM not activ - no data received");
  EXPECT_GT(s.p.ui.modelChanges[ModelId::Listing], changes);
}

}  // namespace
}  // namespace owlet
