#include "viewers/source_text.h"

namespace owlet {

// Read straight from the rows until the listing's own RowText is available.
std::string SourceLineText(const Listing& listing, int32_t row) {
  if (row < 0 || static_cast<size_t>(row) >= listing.Rows.size()) return {};
  return listing.Rows[static_cast<size_t>(row)].LineText;
}

}  // namespace owlet
