#include "listing/listing_commands.h"

#include <cstddef>
#include <string>

#include "core/execution.h"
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

// Why a checked row plants no breakpoint, or nullptr when it plants one.
const char* NoBreakpointReason(const DebugState& st, const ListingRow& row) {
  if (row.AddrText.empty()) return "No Breakpoint on a line without address";
  const auto address = static_cast<int32_t>(ParseHex(Left(row.AddrText, 3)));
  if (address < kUserCodeStart) return "No Breakpoint in the debug kernel";
  if (!TakesBreakpoint(st, address)) return "No Breakpoint on data";
  return nullptr;
}

}  // namespace

void SetAddress(Context& cx, Listing& listing) {
  const ListingRow* row = SelectedRow(listing);
  if (row == nullptr) {
    cx.ui.SetStatusText(1, "Select a line (click on Addr)");
    return;
  }
  // Address 0 would be the kernel's entry, which the next step executes.
  if (row->AddrText.empty()) {
    cx.ui.SetStatusText(1, "No address on this line");
    return;
  }
  ClearPcRow(cx, listing, cx.st.CurrentPc);
  cx.st.CurrentPc = static_cast<int32_t>(ParseHex(Left(row->AddrText, 3)));
  HighlightPcRow(cx, listing, cx.st.CurrentPc);
  cx.ui.SetStatusText(1, "Actual Address set to " + HexText(cx.st.CurrentPc));
}

void RunToCursor(Context& cx, Listing& listing) {
  const ListingRow* row = SelectedRow(listing);
  if (row == nullptr) {
    cx.ui.SetStatusText(1, "Select a line (click on Addr)");
    return;
  }
  if (const char* reason = NoBreakpointReason(cx.st, *row)) {
    cx.ui.SetStatusText(1, reason);
    return;
  }
  RunToCursor(cx, static_cast<int32_t>(ParseHex(Left(row->AddrText, 3))));
}

// The checks of the marks run after every change of a mark or of the
// selection, whoever made it: the commands change them without an event of
// the list.
void ToggleBreakpoint(Context& cx, Listing& listing) {
  ToggleSelected(listing);
  CheckMarks(cx, listing);
}

void ToggleWatchpoint(Context& cx, Listing& listing) {
  ListingRow* row = ToggleSelected(listing);
  if (row != nullptr && row->Checked) row->TextColour[0] = kColourWatchpoint;
  CheckMarks(cx, listing);
}

void ClearAllBreakpoints(Context& cx, Listing& listing) {
  for (ListingRow& row : listing.Rows) {
    row.Checked = false;
    row.TextColour[0] = kColourBlack;
  }
  listing.SelectedRow = -1;
  listing.Changed.Announce();
  CheckMarks(cx, listing);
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

void CheckMarks(Context& cx, Listing& listing) {
  CheckModifiedInstructions(cx, listing);
  // The row the user works on tells when its check plants nothing.
  const ListingRow* selected = SelectedRow(listing);
  const char* reason = selected != nullptr && selected->Checked ? NoBreakpointReason(cx.st, *selected) : nullptr;
  if (reason != nullptr) cx.ui.SetStatusText(1, reason);
}

}  // namespace owlet
