#include "listing/listing_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/listing_ops.h"
#include "tests/listing/scan_helpers.h"

namespace owlet {
namespace {

using testing::Scanner;

const std::string kExample1 = std::string(OWLET_FIXTURES) + "/listing/example1.spin";

TEST(SetAddress, TakesTheAddressOfTheSelectedRow) {
  struct Case {
    int row;
    int32_t pc;
    int highlighted;
    const char* message;
  };
  const Case cases[] = {
      {4, 12, 4, "Actual Address set to C"},
      {13, 0x17, 13, "Actual Address set to 17"},
      {5, 0, 2, "Actual Address set to 0"},  // a label: address 0, whose row is 2
      {1, 0, 2, "Actual Address set to 0"},
  };
  for (const Case& c : cases) {
    Scanner s;
    s.Scan(kExample1);
    s.p.st().CurrentPc = 14;
    HighlightPcRow(s.p.cx, s.listing, 14);
    s.listing.SelectedRow = c.row;
    SetAddress(s.p.cx, s.listing);
    EXPECT_EQ(s.p.st().CurrentPc, c.pc) << c.row;
    EXPECT_EQ(s.p.ui.status[1], c.message);
    EXPECT_EQ(s.listing.Rows[7].Background[0], std::nullopt) << c.row;
    EXPECT_EQ(s.listing.Rows[static_cast<size_t>(c.highlighted)].Background[0], kColourPcRow) << c.row;
    EXPECT_TRUE(s.p.line.sent.empty());
  }
}

TEST(SetAddress, AsksForASelection) {
  Scanner s;
  s.Scan(kExample1);
  s.p.st().CurrentPc = 14;
  HighlightPcRow(s.p.cx, s.listing, 14);
  SetAddress(s.p.cx, s.listing);
  EXPECT_EQ(s.p.ui.status[1], "Select a line (click on Addr)");
  EXPECT_EQ(s.p.st().CurrentPc, 14);
  EXPECT_EQ(s.listing.Rows[7].Background[0], kColourPcRow);
}

TEST(ToggleCommands, InvertTheMarkAndSetItsColour) {
  enum Command { kBreak, kWatch };
  struct Case {
    bool checked;
    std::optional<uint32_t> colour;
    Command command;
    bool checkedAfter;
    uint32_t colourAfter;
  };
  const Case cases[] = {
      {true, kColourWatchpoint, kBreak, false, kColourBlack},
      {false, std::nullopt, kBreak, true, kColourBlack},
      {false, kColourWatchpoint, kBreak, true, kColourBlack},
      {false, std::nullopt, kWatch, true, kColourWatchpoint},
      {true, kColourBlack, kWatch, false, kColourBlack},
      {true, kColourWatchpoint, kWatch, false, kColourBlack},
  };
  for (const Case& c : cases) {
    Scanner s;
    s.Scan(kExample1);
    ListingRow& row = s.listing.Rows[7];
    row.Checked = c.checked;
    row.TextColour[0] = c.colour;
    s.listing.SelectedRow = 7;
    if (c.command == kBreak) {
      ToggleBreakpoint(s.listing);
    } else {
      ToggleWatchpoint(s.listing);
    }
    EXPECT_EQ(row.Checked, c.checkedAfter);
    EXPECT_EQ(row.TextColour[0], c.colourAfter);
    EXPECT_EQ(s.listing.SelectedRow, 7);
  }
}

TEST(ToggleCommands, DoNothingWithoutASelection) {
  for (auto command : {ToggleBreakpoint, ToggleWatchpoint}) {
    Scanner s;
    s.Scan(kExample1);
    s.listing.Rows[3].TextColour[0] = kColourWatchpoint;
    s.listing.Rows[3].Checked = true;
    const std::vector<ListingRow> before = s.listing.Rows;
    command(s.listing);
    for (size_t r = 0; r < before.size(); ++r) {
      EXPECT_EQ(s.listing.Rows[r].Checked, before[r].Checked) << r;
      EXPECT_EQ(s.listing.Rows[r].TextColour, before[r].TextColour) << r;
    }
  }
}

TEST(ClearAllBreakpoints, LeavesNoMarkAndKeepsTheBackgrounds) {
  Scanner s;
  s.Scan(kExample1);
  s.listing.Rows[3].Checked = true;
  s.listing.Rows[3].TextColour[0] = kColourWatchpoint;
  s.listing.SelectedRow = 3;
  HighlightPcRow(s.p.cx, s.listing, 12);
  ClearAllBreakpoints(s.p.cx, s.listing);
  for (size_t r = 0; r < s.listing.Rows.size(); ++r) {
    EXPECT_FALSE(s.listing.Rows[r].Checked) << r;
    EXPECT_EQ(FirstColumnTextColour(s.listing, static_cast<int32_t>(r)), 0u) << r;
    if (r != 4) {
      EXPECT_EQ(s.listing.Rows[r].Background[0], kColourLightRed) << r;
    }
  }
  EXPECT_EQ(s.listing.Rows[4].Background[0], kColourPcRow);
  EXPECT_EQ(s.listing.SelectedRow, -1);
  EXPECT_EQ(s.p.ui.status[1], "All Breakpoints cleared");
}

// The view flips a check on a click and then reports the event.
void Click(Scanner& s, int row) {
  s.listing.Rows[static_cast<size_t>(row)].Checked = !s.listing.Rows[static_cast<size_t>(row)].Checked;
  CheckModifiedInstructions(s.p.cx, s.listing);
}

const std::vector<std::string> kModifiedSource = {
    "        org 0 ' 0-0 ret",   // row 0: never examined
    "        jmp #0-0",          // 1: flagged
    "x_ret   ret",               // 2: flagged
    "        RET",               // 3: upper case, not flagged
    "0-0     nop",               // 4: "0-0" only at the first character, not flagged
    "        nop ' ret here",    // 5: the comment counts, flagged
    " ret",                      // 6: " ret" only at the first character, not flagged
    "        mov a, b",          // 7
};

TEST(ModifiedInstructionCheck, FlagsCheckedRowsThatTheCodeRewrites) {
  Scanner s;
  s.ScanLines(kModifiedSource);
  for (ListingRow& row : s.listing.Rows) row.Checked = true;
  CheckModifiedInstructions(s.p.cx, s.listing);
  const bool flagged[] = {false, true, true, false, false, true, false, false};
  for (size_t r = 0; r < s.listing.Rows.size(); ++r) {
    EXPECT_EQ(s.listing.Rows[r].Background[1] == kColourLightRed, flagged[r]) << r;
  }
  EXPECT_EQ(s.p.st().WarnRow, 5);
  EXPECT_EQ(s.p.ui.status[1], "Don't set Breakpoints on modified instructions");
}

TEST(ModifiedInstructionCheck, OnlyTheLastFlaggedRowToBeUncheckedGetsItsColourBack) {
  Scanner s;
  s.ScanLines({"org 0", "  jmp #0-0", "  mov a, b", "a_ret ret"});
  Click(s, 1);
  EXPECT_EQ(s.p.st().WarnRow, 1);
  Click(s, 3);
  EXPECT_EQ(s.p.st().WarnRow, 3);
  EXPECT_EQ(s.listing.Rows[1].Background[1], kColourLightRed);
  EXPECT_EQ(s.listing.Rows[3].Background[1], kColourLightRed);

  Click(s, 1);  // unchecked first: keeps its light red, the message stays
  EXPECT_EQ(s.listing.Rows[1].Background[1], kColourLightRed);
  EXPECT_EQ(s.p.ui.status[1], "Don't set Breakpoints on modified instructions");
  EXPECT_EQ(s.p.st().WarnRow, 3);

  Click(s, 3);
  EXPECT_EQ(s.listing.Rows[3].Background[1], std::nullopt);
  EXPECT_EQ(s.listing.Rows[1].Background[1], kColourLightRed);
  EXPECT_EQ(s.p.ui.status[1], "");
  EXPECT_EQ(s.p.st().WarnRow, 0);

  // Any later event with nothing flagged leaves the status alone.
  s.p.ui.SetStatusText(1, "other");
  Click(s, 2);
  EXPECT_EQ(s.p.ui.status[1], "other");
}

TEST(ModifiedInstructionCheck, MouseTogglingKeepsTheWatchpointColour) {
  Scanner s;
  s.ScanLines({"org 0", "  jmp #0-0 ' <WP>"});
  EXPECT_EQ(s.listing.Rows[1].TextColour[0], kColourWatchpoint);
  Click(s, 1);
  EXPECT_FALSE(s.listing.Rows[1].Checked);
  EXPECT_EQ(s.listing.Rows[1].TextColour[0], kColourWatchpoint);
  Click(s, 1);
  EXPECT_TRUE(s.listing.Rows[1].Checked);
  EXPECT_EQ(s.listing.Rows[1].TextColour[0], kColourWatchpoint);
  EXPECT_EQ(s.listing.Rows[1].Background[1], kColourLightRed);
}

TEST(ModifiedInstructionCheck, TheWarnedRowSurvivesAScan) {
  Scanner s;
  s.ScanLines({"org 0", "  nop", "  jmp #0-0"});
  Click(s, 2);
  EXPECT_EQ(s.p.st().WarnRow, 2);
  s.ScanLines({"org 0", "  nop", "  mov a, b"});
  EXPECT_EQ(s.p.st().WarnRow, 2);
  s.p.ui.SetStatusText(1, "other");
  CheckModifiedInstructions(s.p.cx, s.listing);
  EXPECT_EQ(s.p.st().WarnRow, 0);
  EXPECT_EQ(s.p.ui.status[1], "");
}

}  // namespace
}  // namespace owlet
