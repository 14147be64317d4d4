#pragma once
// The listing's menu commands and the check that runs after every event of
// the list.

#include "core/context.h"
#include "core/listing_model.h"

namespace owlet {

// The program counter becomes the selected row's address.
void SetAddress(Context& cx, Listing& listing);

// Inverts the selected row's mark; it becomes an ordinary breakpoint.
void ToggleBreakpoint(Listing& listing);

// Inverts the selected row's mark; a checked row becomes a watchpoint.
void ToggleWatchpoint(Listing& listing);

void ClearAllBreakpoints(Context& cx, Listing& listing);

// Warns about breakpoints on instructions the program modifies itself.
void CheckModifiedInstructions(Context& cx, Listing& listing);

}  // namespace owlet
