/*
 * Finds the listing rows that belong to cog addresses and changes or reads their text and colours.
 * An address leads through LineMap to a row number and from there through RowAt to the row, which
 * may be null. Functions that alter rows announce listing.Changed afterwards, while scrolling is
 * only requested from the user interface.
 */
#include "listing/listing_ops.h"

#include "text/number_text.h"

namespace owlet {

namespace {

void SetPcBackground(Context& cx, Listing& listing, int32_t address, std::optional<uint32_t> colour) {
  ListingRow* row = RowAt(listing, cx.st.LineMap[CogAddress(address)]);
  if (row == nullptr) return;
  row->Background[0] = colour;
  listing.Changed.Announce();
}

}  // namespace

uint32_t ShownCode(const DebugState& st, int32_t address) {
  const int32_t a = CogAddress(address);
  return st.CogImage[a] == BREAK_INSTRUCTION ? st.CleanImage[a] : st.CogImage[a];
}

std::string AddressText(const DebugState& st, int32_t address) {
  const std::string shownAddress = Hex(static_cast<uint32_t>(address), 3);
  // The codes of another program's chip are never shown beside this source.
  if (st.CogImageStale) return shownAddress;
  // The address must stay first and three digits wide: the listing commands parse the first three
  // characters back into an address.
  return shownAddress + " " + Hex(ShownCode(st, address), 8);
}

void HighlightPcRow(Context& cx, Listing& listing, int32_t address) {
  SetPcBackground(cx, listing, address, kColourPcRow);
}

void ClearPcRow(Context& cx, Listing& listing, int32_t address) {
  SetPcBackground(cx, listing, address, std::nullopt);
}

void EnsureRowVisible(Context& cx, Listing& listing, int32_t row) {
  if (RowAt(listing, row) != nullptr) cx.ui.EnsureRowVisible(row);
}

void RefreshCodeColumn(Context& cx, Listing& listing) {
  for (int32_t a = 0; a < cx.st.AddrCount && a < kCogLongs; ++a) {
    // A LineMap entry of 0 means that the address starts no row; without this test its text would
    // land in row 0.
    ListingRow* row = cx.st.LineMap[a] == 0 ? nullptr : RowAt(listing, cx.st.LineMap[a]);
    if (row != nullptr) row->AddrText = AddressText(cx.st, a);
  }
  listing.Changed.Announce();
}

void SetFirstColumnBackgrounds(Listing& listing, uint32_t colour) {
  for (ListingRow& row : listing.Rows) row.Background[0] = colour;
  listing.Changed.Announce();
}

bool RowChecked(const Listing& listing, int32_t row) {
  const ListingRow* r = RowAt(listing, row);
  return r != nullptr && r->Checked;
}

uint32_t FirstColumnTextColour(const Listing& listing, int32_t row) {
  const ListingRow* r = RowAt(listing, row);
  // A result of 0 covers both a missing row and a row without a colour of its own.
  return r != nullptr ? r->TextColour[0].value_or(0) : 0;
}

}  // namespace owlet
