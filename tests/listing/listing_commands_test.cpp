/*
 * Runs the listing's commands and its two checks on freshly scanned sources, then compares the
 * marks, colours, program counter and status text they leave. A test scans into its own Scanner,
 * sets SelectedRow or a row's mark directly, calls the command and reads the rows back. The state
 * they share is Checked, TextColour[0] and the two Background entries of a row, plus CurrentPc,
 * WarnRow and status field 1. Order matters: a mark has to change before CheckMarks or
 * CheckModifiedInstructions runs, because both judge the rows as they stand.
 */
#include "listing/listing_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/listing_ops.h"
#include "tests/listing/scan_helpers.h"

namespace owlet {
namespace {

using testing::Scanner;

// The tests name this source's rows by number. Row 4 is the mov at 00C, row 6 the xor at 00D that
// its <BP> comment checks during the scan, and row 7 the jmp at 00E; rows 0, 1 and 5 have no
// address.
const std::string kExample1 = std::string(OWLET_FIXTURES) + "/listing/example1.spin";

TEST(SetAddress, TakesTheAddressOfTheSelectedRow) {
  struct Case {
    int row;
    int32_t pc;
    int highlighted;
    const char* message;
  };
  // The message prints the address in hexadecimal without padding: row 4 starts at 00C, so the
  // counter becomes 12 and the text ends in C; row 13 starts at 017, which is 23 but reads 17.
  const Case cases[] = {
      {4, 12, 4, "Actual Address set to C"},
      {13, 0x17, 13, "Actual Address set to 17"},
      // A label and a comment have no address: the program counter stays,
      // rather than going to the kernel's entry at 0.
      {5, 14, 7, "No address on this line"},
      {1, 14, 7, "No address on this line"},
  };
  for (const Case& c : cases) {
    Scanner s;
    s.Scan(kExample1);
    // 14 is 00E, the address of row 7, so counter and highlight agree before the command and a
    // stale highlight would show.
    s.p.st().CurrentPc = 14;
    HighlightPcRow(s.p.cx, s.listing, 14);
    s.listing.SelectedRow = c.row;
    SetAddress(s.p.cx, s.listing);
    EXPECT_EQ(s.p.st().CurrentPc, c.pc) << c.row;
    EXPECT_EQ(s.p.ui.status[1], c.message);
    // Only a successful command moves the highlight, and the old row then ends with no background
    // at all. In the refused cases row 7 must still be painted, which the next check covers.
    if (c.highlighted != 7) {
      EXPECT_EQ(s.listing.Rows[7].Background[0], std::nullopt) << c.row;
    }
    EXPECT_EQ(s.listing.Rows[static_cast<size_t>(c.highlighted)].Background[0], kColourPcRow) << c.row;
    // Setting the address changes the debugger's own state only; nothing may go out on the line.
    EXPECT_TRUE(s.p.line.sent.empty());
  }
}

// The scan leaves no row selected, so the command must ask for one and leave both the counter and
// the highlight as they were.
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

// Both commands invert Checked, and the colour follows from the command and the new mark: the
// watchpoint colour only when ToggleWatchpoint has just checked the row, black otherwise. So
// ToggleBreakpoint on a checked watchpoint removes it rather than turning it into a breakpoint,
// and a watchpoint colour left on an unchecked row does not survive the next breakpoint.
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
    // The reference is used again after the command, so this relies on the toggles changing rows
    // in place and not rebuilding Rows.
    ListingRow& row = s.listing.Rows[7];
    row.Checked = c.checked;
    row.TextColour[0] = c.colour;
    s.listing.SelectedRow = 7;
    if (c.command == kBreak) {
      ToggleBreakpoint(s.p.cx, s.listing);
    } else {
      ToggleWatchpoint(s.p.cx, s.listing);
    }
    EXPECT_EQ(row.Checked, c.checkedAfter);
    EXPECT_EQ(row.TextColour[0], c.colourAfter);
    // The selection stays, so a second press acts on the same row.
    EXPECT_EQ(s.listing.SelectedRow, 7);
  }
}

TEST(ToggleCommands, DoNothingWithoutASelection) {
  for (auto command : {ToggleBreakpoint, ToggleWatchpoint}) {
    Scanner s;
    s.Scan(kExample1);
    // Row 3 gets a mark and a colour first, so that a command falling back to some row, or
    // clearing them all, would show in the comparison.
    s.listing.Rows[3].TextColour[0] = kColourWatchpoint;
    s.listing.Rows[3].Checked = true;
    const std::vector<ListingRow> before = s.listing.Rows;
    command(s.p.cx, s.listing);
    for (size_t r = 0; r < before.size(); ++r) {
      EXPECT_EQ(s.listing.Rows[r].Checked, before[r].Checked) << r;
      EXPECT_EQ(s.listing.Rows[r].TextColour, before[r].TextColour) << r;
    }
  }
}

TEST(ClearAllBreakpoints, LeavesNoMarkAndKeepsTheBackgrounds) {
  Scanner s;
  s.Scan(kExample1);
  // Row 3 stands for a mark the user made, next to the one on row 6 that came from the scan; both
  // have to go.
  s.listing.Rows[3].Checked = true;
  s.listing.Rows[3].TextColour[0] = kColourWatchpoint;
  s.listing.SelectedRow = 3;
  HighlightPcRow(s.p.cx, s.listing, 12);
  ClearAllBreakpoints(s.p.cx, s.listing);
  for (size_t r = 0; r < s.listing.Rows.size(); ++r) {
    EXPECT_FALSE(s.listing.Rows[r].Checked) << r;
    // The query gives 0 for black and for no colour alike, so this holds whichever of the two the
    // command leaves.
    EXPECT_EQ(FirstColumnTextColour(s.listing, static_cast<int32_t>(r)), 0u) << r;
    if (r != 4) {
      EXPECT_EQ(s.listing.Rows[r].Background[0], kColourLightRed) << r;
    }
  }
  // Clearing the marks must not disturb the program counter's row: address 12 is 00C, which is row
  // 4.
  EXPECT_EQ(s.listing.Rows[4].Background[0], kColourPcRow);
  EXPECT_EQ(s.listing.SelectedRow, -1);
  EXPECT_EQ(s.p.ui.status[1], "All Breakpoints cleared");
}

// The view flips a check on a click and then reports the event.
void Click(Scanner& s, int row) {
  // The flip has to come first, since the check reads the mark as it is after the click. Unlike
  // the toggle commands, a click leaves the text colour alone.
  s.listing.Rows[static_cast<size_t>(row)].Checked = !s.listing.Rows[static_cast<size_t>(row)].Checked;
  CheckModifiedInstructions(s.p.cx, s.listing);
}

// A check the user makes on a row that takes no breakpoint says why, as long
// as that row is the selected one; a check on an instruction says nothing.
TEST(CheckMarks, SaysWhyACheckedRowPlantsNothing) {
  struct Case {
    int row;
    const char* message;
  };
  const Case cases[] = {
      {0, "No Breakpoint on a line without address"},  // the first org line
      {5, "No Breakpoint on a line without address"},  // a label
      {3, "No Breakpoint in the debug kernel"},        // long 0,... at 006
      {10, "No Breakpoint on data"},                   // word
      {11, "No Breakpoint on data"},                   // byte
      {12, "No Breakpoint on data"},                   // res
      {4, "other"},                                    // mov at 00C
      {7, "other"},                                    // jmp at 00E
  };
  for (const Case& c : cases) {
    Scanner s;
    s.Scan(kExample1);
    s.listing.SelectedRow = c.row;
    // A known text is put in the status field so that a silent check can be told from one that
    // writes.
    s.p.ui.SetStatusText(1, "other");
    ListingRow& row = s.listing.Rows[static_cast<size_t>(c.row)];
    row.Checked = true;
    CheckMarks(s.p.cx, s.listing);
    EXPECT_EQ(s.p.ui.status[1], c.message) << c.row;
    EXPECT_TRUE(row.Checked) << "the mark stays";

    // Unchecked, or checked but not selected, it says nothing.
    s.p.ui.SetStatusText(1, "other");
    row.Checked = false;
    CheckMarks(s.p.cx, s.listing);
    row.Checked = true;
    // In the last case row 7 is the checked row itself, but it holds an instruction, so the check
    // stays silent there as well.
    s.listing.SelectedRow = 7;
    CheckMarks(s.p.cx, s.listing);
    EXPECT_EQ(s.p.ui.status[1], "other") << c.row;
  }
}

// Only rows 4, 6 and 7 count. The longs at 000 and 006 and the word, byte and res rows have
// addresses too, yet they stay out of the map.
TEST(Scanner, MarksTheAddressesThatStartAnInstructionRow) {
  Scanner s;
  s.Scan(kExample1);
  std::vector<int32_t> instructions;
  for (int32_t a = 0; a < kCogLongs; ++a) {
    if (s.p.st().InstructionMap[a]) instructions.push_back(a);
  }
  EXPECT_EQ(instructions, (std::vector<int32_t>{0x0C, 0x0D, 0x0E}));
  s.ScanLines({"org 0", "  nop"});
  EXPECT_TRUE(s.p.st().InstructionMap[0]);
  EXPECT_FALSE(s.p.st().InstructionMap[0x0C]) << "a scan starts afresh";
}

// Two texts mark a row as rewritten by the code: "0-0" and a lower-case " ret". Either counts only
// when found after the first character. In row 2 the match is the blank before the second ret, at
// offset 7; in row 6 it is at offset 0 and is passed over.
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
  // With every row checked, the text alone decides which rows are flagged.
  for (ListingRow& row : s.listing.Rows) row.Checked = true;
  CheckModifiedInstructions(s.p.cx, s.listing);
  const bool flagged[] = {false, true, true, false, false, true, false, false};
  for (size_t r = 0; r < s.listing.Rows.size(); ++r) {
    EXPECT_EQ(s.listing.Rows[r].Background[1] == kColourLightRed, flagged[r]) << r;
  }
  // WarnRow holds a single row, so of the flagged rows 1, 2 and 5 the last one remains.
  EXPECT_EQ(s.p.st().WarnRow, 5);
  EXPECT_EQ(s.p.ui.status[1], "Don't set Breakpoints on modified instructions");
}

// WarnRow remembers one row, so only that row's colour can be taken back once nothing is flagged
// any more. The order of the clicks therefore decides which row keeps its light red.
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

  // Now no checked row is flagged: the check uncolours row 3, which WarnRow names, empties the
  // status and sets WarnRow to 0. Row 1 is no longer remembered and stays coloured.
  Click(s, 3);
  EXPECT_EQ(s.listing.Rows[3].Background[1], std::nullopt);
  EXPECT_EQ(s.listing.Rows[1].Background[1], kColourLightRed);
  EXPECT_EQ(s.p.ui.status[1], "");
  // 0 can mean "no warned row" because row 0 is never examined.
  EXPECT_EQ(s.p.st().WarnRow, 0);

  // Any later event with nothing flagged leaves the status alone.
  s.p.ui.SetStatusText(1, "other");
  Click(s, 2);
  EXPECT_EQ(s.p.ui.status[1], "other");
}

// F9, Shift+F9 and "Clear all Breakpoints" change the marks without an
// event of the list; the check runs after them all the same.
TEST(ModifiedInstructionCheck, RunsAfterTheCommandsThatChangeTheMarks) {
  Scanner s;
  // The twelve longs fill 000 to 00B, so the jmp lands at 00C, past the debug kernel's rows, and
  // the kernel's own message does not get in the way.
  s.ScanLines({"org 0", "  long 0,0,0,0,0,0,0,0,0,0,0,0", "  jmp #0-0", "  mov a, b", "  nop ' ret"});
  s.listing.SelectedRow = 2;
  ToggleBreakpoint(s.p.cx, s.listing);
  EXPECT_EQ(s.listing.Rows[2].Background[1], kColourLightRed);
  EXPECT_EQ(s.p.st().WarnRow, 2);
  EXPECT_EQ(s.p.ui.status[1], "Don't set Breakpoints on modified instructions");

  ToggleBreakpoint(s.p.cx, s.listing);
  EXPECT_EQ(s.listing.Rows[2].Background[1], std::nullopt);
  EXPECT_EQ(s.p.st().WarnRow, 0);
  EXPECT_EQ(s.p.ui.status[1], "");

  s.listing.SelectedRow = 4;
  ToggleWatchpoint(s.p.cx, s.listing);
  EXPECT_EQ(s.listing.Rows[4].Background[1], kColourLightRed);
  EXPECT_EQ(s.p.st().WarnRow, 4);

  ClearAllBreakpoints(s.p.cx, s.listing);
  EXPECT_EQ(s.listing.Rows[4].Background[1], std::nullopt);
  EXPECT_EQ(s.p.st().WarnRow, 0);
  // Taking back the warning on row 4 empties the status, as the second toggle above showed, so the
  // command has to write its own text after the check.
  EXPECT_EQ(s.p.ui.status[1], "All Breakpoints cleared");
}

TEST(CheckMarks, F9OnARowWithoutBreakpointSaysWhy) {
  Scanner s;
  s.Scan(kExample1);
  s.listing.SelectedRow = 10;  // table word 1,2,3
  ToggleBreakpoint(s.p.cx, s.listing);
  // The message only explains; the mark is set all the same.
  EXPECT_TRUE(s.listing.Rows[10].Checked);
  EXPECT_EQ(s.p.ui.status[1], "No Breakpoint on data");
  s.listing.SelectedRow = 2;  // the kernel's first longs
  // Row 10 is still checked here, but the message is about the selected row.
  ToggleWatchpoint(s.p.cx, s.listing);
  EXPECT_EQ(s.p.ui.status[1], "No Breakpoint in the debug kernel");
}

TEST(ModifiedInstructionCheck, MouseTogglingKeepsTheWatchpointColour) {
  Scanner s;
  s.ScanLines({"org 0", "  jmp #0-0 ' <WP>"});
  // The <WP> comment makes the scan both check the row and colour it, so the first click below
  // removes the mark and the second restores it.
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
  // The new rows hold nothing to flag, but the scan itself leaves WarnRow at 2. The next check
  // still has that warning to take back, which is why it empties even a status text written by
  // someone else.
  s.ScanLines({"org 0", "  nop", "  mov a, b"});
  EXPECT_EQ(s.p.st().WarnRow, 2);
  s.p.ui.SetStatusText(1, "other");
  CheckModifiedInstructions(s.p.cx, s.listing);
  EXPECT_EQ(s.p.st().WarnRow, 0);
  EXPECT_EQ(s.p.ui.status[1], "");
}

}  // namespace
}  // namespace owlet
