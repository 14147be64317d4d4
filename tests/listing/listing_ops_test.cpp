/*
 * Checks the small operations on the listing's rows: highlighting, clearing, scrolling, refreshing
 * the code column and reading single cells. Highlighting takes a cog address and finds its row
 * through LineMap, while EnsureRowVisible and the queries take a row number. The tests mostly
 * probe the edges, such as addresses that start no row, an empty listing and rows or columns out
 * of range.
 */
#include "listing/listing_ops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/listing/scan_helpers.h"

namespace owlet {
namespace {

using testing::Scanner;

const std::string kExample1 = std::string(OWLET_FIXTURES) + "/listing/example1.spin";

TEST(ListingOps, HighlightsAndClearsTheRowOfAnAddress) {
  Scanner s;
  s.Scan(kExample1);
  // A colour used nowhere else shows that highlighting touches one row only.
  SetFirstColumnBackgrounds(s.listing, 0x123456);
  HighlightPcRow(s.p.cx, s.listing, 12);
  EXPECT_EQ(s.listing.Rows[4].Background[0], kColourPcRow);
  EXPECT_EQ(s.listing.Rows[3].Background[0], 0x123456u);
  // Clearing removes the background; it does not bring back the colour the row had before the
  // highlight.
  ClearPcRow(s.p.cx, s.listing, 12);
  EXPECT_EQ(s.listing.Rows[4].Background[0], std::nullopt);
  // An address that starts no row acts on row 0.
  HighlightPcRow(s.p.cx, s.listing, 3);
  EXPECT_EQ(s.listing.Rows[0].Background[0], kColourPcRow);
  ClearPcRow(s.p.cx, s.listing, 200);
  EXPECT_EQ(s.listing.Rows[0].Background[0], std::nullopt);
}

TEST(ListingOps, HighlightOnAnEmptyListingDoesNothing) {
  Scanner s;
  // The map points at row 5 although there are no rows, so the row has to be checked against the
  // size of Rows before use. The address -1 below needs the same care with the map.
  s.p.st().LineMap[12] = 5;
  HighlightPcRow(s.p.cx, s.listing, 12);
  ClearPcRow(s.p.cx, s.listing, -1);
  EnsureRowVisible(s.p.cx, s.listing, 0);
  EXPECT_TRUE(s.listing.Rows.empty());
  EXPECT_TRUE(s.p.ui.visibleRequests.empty());
}

TEST(ListingOps, EnsureRowVisibleAsksTheView) {
  Scanner s;
  s.Scan(kExample1);
  EnsureRowVisible(s.p.cx, s.listing, 14);
  // The source has rows 0 to 14, so 15 is one past the end and must not reach the view.
  EnsureRowVisible(s.p.cx, s.listing, 15);
  EXPECT_EQ(s.p.ui.visibleRequests, std::vector<int>{14});
}

TEST(ListingOps, RefreshCodeColumnShowsTheReplacedInstruction) {
  Scanner s;
  s.Scan(kExample1);
  s.listing.Rows[6].Checked = true;
  s.listing.Rows[6].TextColour[0] = kColourWatchpoint;
  DebugState& st = s.p.st();
  // Each long carries its own address, so the text shows which one was read: row 3 at 006 gives
  // 00001006.
  for (int a = 0; a < kCogLongs; ++a) st.CogImage[a] = 0x1000u + static_cast<uint32_t>(a);
  // At 00D the cog holds a planted break, and the column must show the instruction it replaced,
  // taken from CleanImage.
  st.CogImage[13] = BREAK_INSTRUCTION;
  st.CleanImage[13] = 0x6CFC0201;
  RefreshCodeColumn(s.p.cx, s.listing);
  EXPECT_EQ(s.listing.Rows[2].AddrText, "000 00001000");  // a long list shows its first long
  EXPECT_EQ(s.listing.Rows[3].AddrText, "006 00001006");
  EXPECT_EQ(s.listing.Rows[6].AddrText, "00D 6CFC0201");
  EXPECT_EQ(s.listing.Rows[13].AddrText, "017 00001017");
  EXPECT_EQ(s.listing.Rows[5].AddrText, "");
  EXPECT_EQ(s.listing.Rows[0].AddrText, "");
  EXPECT_TRUE(s.listing.Rows[6].Checked);
  EXPECT_EQ(s.listing.Rows[6].TextColour[0], kColourWatchpoint);
  EXPECT_EQ(s.listing.Rows[6].Background[0], kColourLightRed);
}

TEST(ListingOps, RowQueries) {
  Scanner s;
  s.Scan(kExample1);
  // Row 7 gets an explicit black and row 6 keeps what the scan gave it; both read as 0.
  s.listing.Rows[7].TextColour[0] = kColourBlack;
  s.listing.Rows[8].TextColour[0] = kColourWatchpoint;
  EXPECT_TRUE(RowChecked(s.listing, 6));
  EXPECT_FALSE(RowChecked(s.listing, 7));
  EXPECT_FALSE(RowChecked(s.listing, 15));
  EXPECT_FALSE(RowChecked(s.listing, -1));
  EXPECT_EQ(FirstColumnTextColour(s.listing, 6), 0u);
  EXPECT_EQ(FirstColumnTextColour(s.listing, 7), 0u);
  EXPECT_EQ(FirstColumnTextColour(s.listing, 8), kColourWatchpoint);
  EXPECT_EQ(FirstColumnTextColour(s.listing, 99), 0u);
  EXPECT_EQ(RowText(s.listing, 4, 0), "00C 00000000");
  EXPECT_EQ(RowText(s.listing, 4, 1), "start   mov dira, #1");
  EXPECT_EQ(RowText(s.listing, 4, 2), "");
  EXPECT_EQ(RowText(s.listing, 15, 1), "");
}

}  // namespace
}  // namespace owlet
