#include "listing/listing_commands.h"

#include <cstddef>
#include <string>

#include "listing/listing_ops.h"
#include "text/number_text.h"
#include "text/text_ops.h"

namespace owlet {

namespace {

ListingRow* SelectedRow(Listing& listing) { return RowAt(listing, listing.SelectedRow); }

// Inverts the selected row's check and makes its first column black.
ListingRow* ToggleSelected(Listing& listing) {
  ListingRow* row = SelectedRow(listing);
  if (row == nullptr) return nullptr;
  row->Checked = !row->Checked;
  row->TextColour[0] = kColourBlack;
  listing.Changed.Announce();
  return row;
}

// An instruction whose field the code rewrites: a zero-placeholder operand
// or a RET, which a CALL patches.
bool LooksSelfModified(const std::string& line) {
  return Find(line, "0-0", 2) > 0 || Find(line, " ret", 2) > 0;
}

}  // namespace

void SetAddress(Context& cx, Listing& listing) {
  const ListingRow* row = SelectedRow(listing);
  if (row == nullptr) {
    cx.ui.SetStatusText(1, "Select a line (click on Addr)");
    return;
  }
  ClearPcRow(cx, listing, cx.st.CurrentPc);
  cx.st.CurrentPc = static_cast<int32_t>(ParseHex(Left(row->AddrText, 3)));
  HighlightPcRow(cx, listing, cx.st.CurrentPc);
  cx.ui.SetStatusText(1, "Actual Address set to " + HexText(cx.st.CurrentPc));
}

void ToggleBreakpoint(Listing& listing) { ToggleSelected(listing); }

void ToggleWatchpoint(Listing& listing) {
  ListingRow* row = ToggleSelected(listing);
  if (row != nullptr && row->Checked) row->TextColour[0] = kColourWatchpoint;
}

void ClearAllBreakpoints(Context& cx, Listing& listing) {
  for (ListingRow& row : listing.Rows) {
    row.Checked = false;
    row.TextColour[0] = kColourBlack;
  }
  listing.SelectedRow = -1;
  listing.Changed.Announce();
  cx.ui.SetStatusText(1, "All Breakpoints cleared");
}

void CheckModifiedInstructions(Context& cx, Listing& listing) {
  bool changed = false;
  for (size_t r = 1; r < listing.Rows.size(); ++r) {
    ListingRow& row = listing.Rows[r];
    const auto index = static_cast<int32_t>(r);
    if (row.Checked) {
      if (!LooksSelfModified(row.LineText)) continue;
      cx.ui.SetStatusText(1, "Don't set Breakpoints on modified instructions");
      row.Background[1] = kColourLightRed;
      cx.st.WarnRow = index;
      changed = true;
    } else if (index == cx.st.WarnRow) {
      cx.ui.SetStatusText(1, "");
      row.Background[1] = std::nullopt;
      cx.st.WarnRow = 0;
      changed = true;
    }
  }
  if (changed) listing.Changed.Announce();
}

}  // namespace owlet
