#pragma once
// A listing of one labelled line per cog address, as a program that fills
// the cog has: what the COG RAM viewer's labels are read from.

#include <string>

#include "listing/listing_model.h"
#include "tests/support/test_program.h"

namespace owlet {

inline Listing FullListing(testing::TestProgram& p) {
  Listing listing;
  listing.Rows.push_back(ListingRow{"", "                org", false, {}, {}});
  for (int a = 0; a < 496; ++a) {
    listing.Rows.push_back(
        ListingRow{"", "label" + std::to_string(a) + "          mov     t1, #" + std::to_string(a), false, {}, {}});
    p.st().LineMap[static_cast<size_t>(a)] = a + 1;
  }
  return listing;
}

}  // namespace owlet
