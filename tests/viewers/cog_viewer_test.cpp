/*
 * Checks the COG RAM viewer's model: the rows it makes from the cog image, their colours, the
 * value field and the layout. Opening fills the rows, and each refresh compares CogImage with
 * PreviousImage to find the changed longs. CogUpdate goes the whole way round: it parses the typed
 * text, sends the long as packets, reads the RAM back and refreshes. For that path FakeCog answers
 * on the scripted line, so it must be attached and the port opened before the update.
 */
#include "viewers/cog_viewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "core/kernel_link.h"
#include "text/number_text.h"
#include "tests/support/test_program.h"

namespace owlet {
namespace {

using testing::TestProgram;

// A kernel that keeps a cog RAM: l and h assemble a long, w stores it, d
// sends the whole RAM back.
struct FakeCog {
  // The chip's side of the data. It reaches CogImage only through a dump, unless a test copies it
  // there.
  std::array<uint32_t, kCogLongs> ram{};
  // Kept between packets: l and h each replace one half, and w stores whatever stands here at that
  // moment.
  uint32_t assembled = 0;

  // The callback keeps this and p by reference, so the FakeCog must stay in place and alive as
  // long as the program writes to the line.
  void Attach(TestProgram& p) {
    p.line.onWrite = [this, &p](const std::vector<uint8_t>& w) {
      // A packet is four bytes: 0x05, the letter, then the value with its low byte first. Writes
      // of another shape get no answer.
      if (w.size() != 4 || w[0] != 0x05) return;
      const uint32_t value = w[2] | uint32_t{w[3]} << 8;
      // The top bit of the letter's byte is masked off, so a letter is recognised with or without
      // it.
      switch (w[1] & 0x7F) {
        // Changes the low half only, as h changes the high half only, so the two may come in
        // either order: l 5678 and h 1234 make 0x12345678.
        case 'l': assembled = (assembled & 0xFFFF0000u) | value; break;
        case 'h': assembled = (assembled & 0xFFFFu) | value << 16; break;
        // The mask keeps the address within 0 to 511, whatever the packet holds.
        case 'w': ram[value & 0x1FF] = assembled; break;
        case 'd': {
          std::vector<uint8_t> dump;
          // Four bytes for each long in address order, low byte first: 0xAAAA5555 goes out as 55
          // 55 AA AA.
          for (uint32_t v : ram)
            for (int i = 0; i < 4; ++i) dump.push_back(static_cast<uint8_t>(v >> (8 * i)));
          p.line.Feed(dump, 1000);
          break;
        }
        default: break;
      }
    };
  }
};

// A packet as the scripted line shows it: the letter, then at least three hex digits.
std::string Packet(char letter, uint32_t value) {
  // Padding applies only to short values: 0x20 becomes "020", while 0x1234 keeps its four digits.
  const std::string digits = HexLong(value);
  return std::string(1, letter) + " " + PadLeft(digits, std::max(3, static_cast<int>(digits.size())));
}

// Rows with source text only. A line's index in the list is the row number that LineMap refers to.
Listing SourceRows(const std::vector<std::string>& lines) {
  Listing listing;
  for (const auto& line : lines) listing.Rows.push_back(ListingRow{"", line, false, {}, {}});
  return listing;
}

// The hex part has always eight digits, and the decimal reads the same 32 bits as signed, so
// 0xFFFFFFFF shows as -1.
TEST(CogViewerRows, ValueTextsShowHexFourBlanksAndSignedDecimal) {
  const struct {
    uint32_t v;
    const char* text;
  } cases[] = {
      {0x5CFC1200, "$5CFC1200    1560023552"},
      {0xFFFFFFFF, "$FFFFFFFF    -1"},
      {0x12, "$00000012    18"},
      {0x80000000, "$80000000    -2147483648"},
      {0, "$00000000    0"},
  };
  TestProgram p;
  for (int i = 0; i < 5; ++i) p.st().CogImage[static_cast<size_t>(i)] = cases[i].v;
  CogViewer viewer;
  OpenCogViewer(p.cx, viewer, Listing{});
  for (int i = 0; i < 5; ++i) EXPECT_EQ(viewer.Rows[static_cast<size_t>(i)].Value, cases[i].text);
  // A later refresh writes the same texts, bit 31 included.
  RefreshCogViewer(p.cx, viewer, Listing{});
  for (int i = 0; i < 5; ++i) EXPECT_EQ(viewer.Rows[static_cast<size_t>(i)].Value, cases[i].text);
}

TEST(CogViewerRows, FirstFillMakes512UncolouredRowsWithThreeDigitAddresses) {
  TestProgram p;
  p.st().CogImage[7] = BREAK_INSTRUCTION;
  p.st().PreviousImage[8] = 99;  // differs from CogImage, but the first fill never colours
  CogViewer viewer;
  OpenCogViewer(p.cx, viewer, Listing{});
  ASSERT_EQ(viewer.Rows.size(), 512u);
  EXPECT_EQ(viewer.Rows[0].Addr, "000");
  EXPECT_EQ(viewer.Rows[0x1F].Addr, "01F");
  EXPECT_EQ(viewer.Rows[511].Addr, "1FF");
  for (const CogRow& row : viewer.Rows) EXPECT_FALSE(row.ValueBackground.has_value()) << row.Addr;
  // The fill also copies the image, so the next refresh marks only what changes from here on.
  EXPECT_EQ(p.st().PreviousImage, p.st().CogImage);
}

TEST(CogViewerRows, LabelsTakeTheSourceUpToItsFirstBlankAndTheRegisterNames) {
  // The label keeps the blank it stops at: "loop " has five characters, and a line that starts
  // with a blank gives just " ". Without any blank the label is empty, as for "lonely".
  const Listing listing = SourceRows({
      "                org",             // row 0: what an address without a row shows
      "loop            mov  a, b",       // 1
      "                add  a, #1",      // 2
      "\tmov\ta,#1",                     // 3: tabs are not blanks
      "tab\tjmp #loop",                  // 4
      "",                                // 5
      "lonely",                          // 6: no blank at all
  });
  const struct {
    int address;
    int32_t row;
    const char* label;
  } cases[] = {
      {12, 1, "loop "}, {13, 2, " "},  {14, 3, ""},  {15, 4, "tab\tjmp "},
      {16, 5, ""},      {17, 6, ""},   {18, 0, " "}, {19, 99, ""},  // a row beyond the listing
      {20, -3, ""},
  };
  TestProgram p;
  // LineMap gives the listing row for each address. Rows 99 and -3 lie outside the listing and
  // must give an empty label, not a read out of range.
  for (const auto& c : cases) p.st().LineMap[static_cast<size_t>(c.address)] = c.row;
  CogViewer viewer;
  OpenCogViewer(p.cx, viewer, listing);
  for (const auto& c : cases) EXPECT_EQ(viewer.Rows[static_cast<size_t>(c.address)].Label, c.label) << c.address;

  // The register names take the place of source text from address 496 up, each filled to four
  // characters.
  const std::pair<int, const char*> registers[] = {{496, "PAR "}, {497, "CNT "}, {500, "OUTA"},
                                                   {502, "DIRA"}, {509, "PHSB"}, {511, "VSCL"}};
  for (const auto& [address, name] : registers) EXPECT_EQ(viewer.Rows[static_cast<size_t>(address)].Label, name);
}

// Any row number lies outside an empty listing, whatever LineMap holds.
TEST(CogViewerRows, NoSourceLeavesEveryLabelBelowTheRegistersEmpty) {
  TestProgram p;
  CogViewer viewer;
  OpenCogViewer(p.cx, viewer, Listing{});
  for (int a = 0; a < 496; ++a) EXPECT_EQ(viewer.Rows[static_cast<size_t>(a)].Label, "") << a;
}

TEST(CogViewerRows, LaterRefreshesMarkChangesGreenAndTheBreakInstructionLightRed) {
  TestProgram p;
  p.st().CogImage[40] = BREAK_INSTRUCTION;
  CogViewer viewer;
  // This first fill sets the state that the refreshes below compare with.
  OpenCogViewer(p.cx, viewer, Listing{});

  p.st().CogImage[20] = 5;                  // changed
  p.st().CogImage[30] = BREAK_INSTRUCTION;  // changed, and the breakpoint: red wins
  RefreshCogViewer(p.cx, viewer, Listing{});
  EXPECT_EQ(viewer.Rows[20].ValueBackground, kColourChanged);
  EXPECT_EQ(viewer.Rows[30].ValueBackground, kColourLightRed);
  EXPECT_EQ(viewer.Rows[40].ValueBackground, kColourLightRed);  // unchanged breakpoint
  EXPECT_FALSE(viewer.Rows[21].ValueBackground.has_value());

  // The refresh before has taken over the image, so row 20 loses its green. Red depends on the
  // long's value and not on a change, so row 30 keeps it.
  RefreshCogViewer(p.cx, viewer, Listing{});  // nothing changed since
  EXPECT_FALSE(viewer.Rows[20].ValueBackground.has_value());
  EXPECT_EQ(viewer.Rows[30].ValueBackground, kColourLightRed);
  EXPECT_EQ(viewer.Rows.size(), 512u);
}

// After a load that no chip answered, CogImage holds the longs of the chip
// before: the viewer shows no value and no bits of them, and once a chip
// answers again, its first refresh colours nothing, as a first fill.
TEST(CogViewerRows, WhileTheCogImageIsStaleNoValueShowsAndTheNextRefreshColoursNothing) {
  TestProgram p;
  p.st().CogImage[20] = 5;
  CogViewer viewer;
  OpenCogViewer(p.cx, viewer, Listing{});
  // A selected row makes each refresh rewrite the value field too, so the test sees that field go
  // empty and come back.
  viewer.SelectedRow = 20;

  p.st().CogImageStale = true;
  RefreshCogViewer(p.cx, viewer, Listing{});
  ASSERT_EQ(viewer.Rows.size(), 512u);
  for (const CogRow& row : viewer.Rows) {
    EXPECT_EQ(row.Value, "") << row.Addr;
    EXPECT_FALSE(row.ValueBackground.has_value()) << row.Addr;
  }
  EXPECT_EQ(viewer.Rows[20].Addr, "014");
  EXPECT_EQ(viewer.ValueField, "");
  // Selecting a row must not bring the old bits back either.
  CogListEvent(p.cx, viewer);
  EXPECT_EQ(viewer.ValueField, "");

  p.st().CogImageStale = false;
  // Differs from the 5 of the first fill and would be green in an ordinary refresh; the breakpoint
  // in the next line would be red.
  p.st().CogImage[20] = 6;
  p.st().CogImage[30] = BREAK_INSTRUCTION;
  RefreshCogViewer(p.cx, viewer, Listing{});
  EXPECT_EQ(viewer.Rows[20].Value, "$00000006    6");
  EXPECT_FALSE(viewer.Rows[20].ValueBackground.has_value());
  EXPECT_FALSE(viewer.Rows[30].ValueBackground.has_value());
  EXPECT_EQ(viewer.ValueField, std::string(29, '0') + "110");

  // The refresh after the stale time has set a new state to compare with, so colouring works
  // again.
  p.st().CogImage[20] = 7;
  RefreshCogViewer(p.cx, viewer, Listing{});
  EXPECT_EQ(viewer.Rows[20].ValueBackground, kColourChanged);
  EXPECT_EQ(viewer.Rows[30].ValueBackground, kColourLightRed);
}

TEST(CogViewerRows, RefreshWhileClosedChangesNothing) {
  TestProgram p;
  CogViewer viewer;
  // Counts the change events, to show that a refresh of a closed viewer raises none.
  p.ui.Watch(viewer.Changed, ModelId::CogViewer);
  p.st().CogImage[3] = 7;
  RefreshCogViewer(p.cx, viewer, Listing{});
  EXPECT_TRUE(viewer.Rows.empty());
  EXPECT_EQ(p.st().PreviousImage[3], 0u);
  EXPECT_EQ(p.ui.modelChanges[ModelId::CogViewer], 0);
}

TEST(CogViewerOpen, ReplacesTheWindowWithAFreshUncolouredOne) {
  TestProgram p;
  p.st().ListingFont.size = 14;
  CogViewer viewer;
  p.ui.Watch(viewer.Changed, ModelId::CogViewer);
  OpenCogViewer(p.cx, viewer, Listing{});
  p.st().CogImage[9] = 1;
  RefreshCogViewer(p.cx, viewer, Listing{});
  viewer.SelectedRow = 9;
  // A half typed entry, which opening the viewer again throws away together with the selection.
  viewer.ValueField = "=5";
  // Checked only after the first opening, so the second one must read the menu afresh to be
  // topmost.
  p.menu.SetChecked(MenuId::ViewersOnTop, true);

  // A refresh would mark this change; opening again is a first fill and does not.
  p.st().CogImage[9] = 2;
  OpenCogViewer(p.cx, viewer, Listing{});
  const auto& w = p.ui.windows[WindowId::CogViewer];
  EXPECT_EQ(w.opened, 2);
  EXPECT_EQ(w.title, "COG RAM viewer");
  EXPECT_TRUE(w.topmost);
  EXPECT_EQ(viewer.Rows.size(), 512u);
  EXPECT_FALSE(viewer.Rows[9].ValueBackground.has_value());
  EXPECT_EQ(viewer.SelectedRow, -1);
  EXPECT_EQ(viewer.ValueField, "");
  EXPECT_EQ(viewer.ListFont.size, 14);
  EXPECT_GT(p.ui.modelChanges[ModelId::CogViewer], 0);
}

TEST(CogViewerOpen, IsNotTopmostWhenViewersOnTopIsUnchecked) {
  TestProgram p;
  CogViewer viewer;
  OpenCogViewer(p.cx, viewer, Listing{});
  EXPECT_FALSE(p.ui.windows[WindowId::CogViewer].topmost);
}

// The field has all 32 digits, leading zeros included: 5 gives 29 zeros and "101".
TEST(CogViewerValueField, SelectingARowShowsItsThirtyTwoBits) {
  const struct {
    uint32_t v;
    std::string bits;
  } cases[] = {
      {0x80000000, "1" + std::string(31, '0')},
      {0, std::string(32, '0')},
      {5, std::string(29, '0') + "101"},
  };
  for (const auto& c : cases) {
    TestProgram p;
    p.st().CogImage[100] = c.v;
    CogViewer viewer;
    OpenCogViewer(p.cx, viewer, Listing{});
    viewer.SelectedRow = 100;
    CogListEvent(p.cx, viewer);
    EXPECT_EQ(viewer.ValueField, c.bits);
  }
}

// Opening leaves SelectedRow at -1, so the event has no row to show and a typed entry survives it.
TEST(CogViewerValueField, ListEventWithoutSelectionLeavesTheField) {
  TestProgram p;
  CogViewer viewer;
  OpenCogViewer(p.cx, viewer, Listing{});
  viewer.ValueField = "=7";
  CogListEvent(p.cx, viewer);
  EXPECT_EQ(viewer.ValueField, "=7");
}

// Bits on display give way to a lone "=", ready for an entry, while an entry already begun, such
// as "=$1F", stays.
TEST(CogViewerValueField, FocusReplacesATextWithoutEqualsSign) {
  const std::pair<const char*, const char*> cases[] = {
      {"00000000000000000000000000000101", "="}, {"", "="}, {"12", "="}, {"=", "="}, {"=$1F", "=$1F"}};
  for (const auto& [before, after] : cases) {
    TestProgram p;
    CogViewer viewer;
    viewer.ValueField = before;
    CogValueFocus(viewer);
    EXPECT_EQ(viewer.ValueField, after) << before;
  }
}

TEST(CogViewerUpdate, SendsTheEnteredLongAndWritesItToTheSelectedAddress) {
  const std::string bits32 = "=" + std::string(29, '0') + "110";
  const std::string chars31 = "=0000000000000000000000000000101";
  // "$" reads hex, "%" binary, and exactly 32 characters after "=" are binary without a prefix.
  // Blanks in the number are skipped, and hex beyond eight digits keeps the low 32 bits, so
  // $123456789 ends as 0x23456789. Text that is no number, or none at all, gives 0.
  const struct {
    std::string text;
    uint32_t value;
  } cases[] = {
      {"=$1f", 0x1F},
      {"=$12 34", 0x1234},
      {"=$123456789", 0x23456789},
      {"=$:", 3},
      {bits32, 6},
      {chars31, 101},  // 31 characters are not binary
      {"=12", 12},
      {"=-5", 0xFFFFFFFB},
      {"= 7", 7},
      {"=abc", 0},
      {"=", 0},
      {"=-1", 0xFFFFFFFF},
      {"=%101", 5},
      {"=$DEADBEEF", 0xDEADBEEF},
  };
  for (const auto& c : cases) {
    TestProgram p;
    OpenPort(p.cx);
    FakeCog cog;
    // Differs from every value in the table, so each write counts as a change.
    cog.ram[0x20] = 0xAAAA5555;
    cog.Attach(p);
    // The viewer starts out equal to the chip, so the colour at 0x20 can come only from the write.
    p.st().CogImage = cog.ram;
    CogViewer viewer;
    OpenCogViewer(p.cx, viewer, Listing{});
    viewer.SelectedRow = 0x20;
    viewer.ValueField = c.text;
    CogUpdate(p.cx, viewer, Listing{});

    // The order matters: both halves must be in the chip before w stores them, and d comes last so
    // that the dump holds the new long. For 0xDEADBEEF that is l BEEF, h DEAD, w 020, d 000.
    const std::vector<std::string> expected = {Packet('l', c.value & 0xFFFF), Packet('h', c.value >> 16),
                                               "w 020", "d 000"};
    EXPECT_EQ(p.line.Packets(), expected) << c.text;
    // The value has come back through the dump, so this covers the whole way there and back.
    EXPECT_EQ(p.st().CogImage[0x20], c.value) << c.text;
    EXPECT_EQ(viewer.Rows[0x20].ValueBackground, kColourChanged) << c.text;
    // The refresh at the end replaces the typed text with the selected row's bits.
    EXPECT_EQ(viewer.ValueField, PadLeft(BinText(c.value), 32)) << c.text;
  }
}

TEST(CogViewerUpdate, WithoutSelectionSendsTheHalvesButWritesNothing) {
  TestProgram p;
  OpenPort(p.cx);
  FakeCog cog;
  cog.Attach(p);
  CogViewer viewer;
  OpenCogViewer(p.cx, viewer, Listing{});
  viewer.ValueField = "=$12345678";
  CogUpdate(p.cx, viewer, Listing{});
  // No w packet: without a selected row there is no address to store to.
  EXPECT_EQ(p.line.Packets(), (std::vector<std::string>{"l 5678", "h 1234", "d 000"}));
  EXPECT_EQ(viewer.ValueField, "");
  EXPECT_EQ(p.clock.SleptMs(), 1) << "one dump, answered after 1 ms";
}

TEST(CogViewerUpdate, WithoutEqualsSignOnlyReadsAgainAndRefreshes) {
  TestProgram p;
  OpenPort(p.cx);
  FakeCog cog;
  cog.Attach(p);
  CogViewer viewer;
  OpenCogViewer(p.cx, viewer, Listing{});
  cog.ram[50] = 9;  // changed in the chip meanwhile
  viewer.SelectedRow = 3;
  // Has no "=", so it counts as bits on display and not as an entry; no l, h or w goes out.
  viewer.ValueField = "0101";
  CogUpdate(p.cx, viewer, Listing{});
  EXPECT_EQ(p.line.Packets(), std::vector<std::string>{"d 000"});
  EXPECT_EQ(viewer.Rows[50].ValueBackground, kColourChanged);
  // The chip holds 0 in the selected row 3, and the refresh writes its bits over the old text.
  EXPECT_EQ(viewer.ValueField, std::string(32, '0'));
}

TEST(CogViewerUpdate, WithThePortClosedSendsNothingAndMarksNothing) {
  TestProgram p;
  CogViewer viewer;
  p.st().CogImage[12] = 4;
  OpenCogViewer(p.cx, viewer, Listing{});
  // A valid entry, so only the closed port keeps it from being sent.
  viewer.ValueField = "=$FF";
  CogUpdate(p.cx, viewer, Listing{});
  EXPECT_TRUE(p.line.sent.empty());
  EXPECT_EQ(viewer.ValueField, "");
  // With no dump, CogImage stays as it was and the refresh finds no difference.
  for (const CogRow& row : viewer.Rows) EXPECT_FALSE(row.ValueBackground.has_value());
  EXPECT_TRUE(p.ui.messageBoxes.empty());
}

TEST(CogViewerLayout, FollowsTheClientSize) {
  // The list is 10 narrower and 47 lower than the window; the button, ruler and value box stand
  // 28, 39 and 23 above its bottom edge. A height of 500 gives a list of 453 and tops of 472, 461
  // and 477. At the smallest int the list's size stops at 0 and the tops stop at that int instead
  // of wrapping round.
  const struct {
    int width, height;
    ControlRect list, update, ruler, value;
  } cases[] = {
      // At the creation size the list is 269 high, not the 265 it is created with.
      {381, 316, {5, 5, 371, 269}, {286, 288, 70, 25}, {7, 277, 275, 15}, {4, 293, 274, 19}},
      {400, 500, {5, 5, 390, 453}, {286, 472, 70, 25}, {7, 461, 275, 15}, {4, 477, 274, 19}},
      // Sizes as a settings file may give them: nothing overflows.
      {std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), {5, 5, 0, 0},
       {286, std::numeric_limits<int>::min(), 70, 25}, {7, std::numeric_limits<int>::min(), 275, 15},
       {4, std::numeric_limits<int>::min(), 274, 19}},
  };
  for (const auto& c : cases) {
    TestProgram p;
    CogViewer viewer;
    OpenCogViewer(p.cx, viewer, Listing{});
    // Opening sets fixed rectangles; they follow the window's size only when LayoutCogViewer runs.
    EXPECT_EQ(viewer.List, (ControlRect{5, 5, 371, 265}));
    EXPECT_EQ(viewer.UpdateButton, (ControlRect{286, 285, 70, 25}));
    EXPECT_EQ(viewer.BitRuler, (ControlRect{7, 275, 275, 15}));
    EXPECT_EQ(viewer.ValueBox, (ControlRect{4, 291, 274, 19}));
    p.ui.SetGeometry(WindowId::CogViewer, Geometry{613, 133, c.width, c.height});
    LayoutCogViewer(p.cx, viewer);
    EXPECT_EQ(viewer.List, c.list);
    EXPECT_EQ(viewer.UpdateButton, c.update);
    EXPECT_EQ(viewer.BitRuler, c.ruler);
    EXPECT_EQ(viewer.ValueBox, c.value);
  }
}

}  // namespace
}  // namespace owlet
