#pragma once
// The listing's rows as data: the main window's list shows them, the
// scanner fills them, the commands and execution control read and mark them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/change_signal.h"

namespace owlet {

struct ListingRow {
  std::string AddrText;  // column 0: "AAA CCCCCCCC" or empty
  std::string LineText;  // column 1: the source line
  bool Checked = false;  // the breakpoint mark
  // Per column: none (the list's default) or a packed colour 0xBBGGRR.
  std::array<std::optional<uint32_t>, 2> TextColour{};
  std::array<std::optional<uint32_t>, 2> Background{};
  int SourceLine = 0;  // the line of the source file the row shows, from 1
};

struct Listing {
  std::vector<ListingRow> Rows;
  int SelectedRow = -1;  // -1: none
  ChangeSignal Changed;
};

// Row r of the listing, or nullptr when there is no such row.
inline ListingRow* RowAt(Listing& listing, int32_t r) {
  if (r < 0 || static_cast<size_t>(r) >= listing.Rows.size()) return nullptr;
  return &listing.Rows[static_cast<size_t>(r)];
}
inline const ListingRow* RowAt(const Listing& listing, int32_t r) {
  return RowAt(const_cast<Listing&>(listing), r);
}

// The text of a row's column 0 or 1; "" for a missing row or column.
inline std::string RowText(const Listing& listing, int32_t row, int column) {
  const ListingRow* r = RowAt(listing, row);
  if (r == nullptr) return {};
  if (column == 0) return r->AddrText;
  return column == 1 ? r->LineText : std::string();
}

}  // namespace owlet
