#pragma once
// What the COG RAM viewer's refresh benchmarks work on: a listing of one
// labelled line per cog address, as a program that fills the cog has, and a
// cog in which half the longs change each round.

#include <string>

#include "core/listing_model.h"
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

// Every other long changes, so half the Value cells turn green, and one long
// holds a breakpoint.
inline void ChangeHalfTheCog(testing::TestProgram& p, uint32_t round) {
  for (uint32_t a = 0; a < kCogLongs; a += 2) p.st().CogImage[a] = 0x80000000u | (round * 2654435761u + a);
  p.st().CogImage[100] = BREAK_INSTRUCTION;
}

}  // namespace owlet
