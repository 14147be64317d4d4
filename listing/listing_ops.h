#pragma once
// The listing's operations for the other components: the program-counter
// highlight, scrolling, the code column and the row queries.

#include <cstdint>
#include <string>

#include "core/context.h"
#include "core/listing_model.h"

namespace owlet {

// The code shown for a cog address: a planted breakpoint never shows, the
// instruction it replaced does.
uint32_t ShownCode(const DebugState& st, int32_t address);

// The first-column text of an address row: "AAA CCCCCCCC"; "AAA" alone
// while CogImage is stale.
std::string AddressText(const DebugState& st, int32_t address);

// Rows are found through LineMap; an address that starts no row acts on row 0.
void HighlightPcRow(Context& cx, Listing& listing, int32_t address);
void ClearPcRow(Context& cx, Listing& listing, int32_t address);

// Asks the view to scroll so that the row is entirely visible.
void EnsureRowVisible(Context& cx, Listing& listing, int32_t row);

// Rewrites the first-column text of every address row from CogImage.
void RefreshCodeColumn(Context& cx, Listing& listing);

void SetFirstColumnBackgrounds(Listing& listing, uint32_t colour);

bool RowChecked(const Listing& listing, int32_t row);
uint32_t FirstColumnTextColour(const Listing& listing, int32_t row);  // 0 for none

}  // namespace owlet
