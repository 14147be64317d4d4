#pragma once
// The listing's menu commands and the check that runs after every event of
// the list.

#include "core/context.h"
#include "core/listing_model.h"

namespace owlet {

// The program counter becomes the selected row's address; a row without
// address leaves it and says so.
void SetAddress(Context& cx, Listing& listing);

// Inverts the selected row's mark; it becomes an ordinary breakpoint. The
// checks of CheckMarks follow.
void ToggleBreakpoint(Context& cx, Listing& listing);

// Inverts the selected row's mark; a checked row becomes a watchpoint. The
// checks of CheckMarks follow.
void ToggleWatchpoint(Context& cx, Listing& listing);

void ClearAllBreakpoints(Context& cx, Listing& listing);

// Runs to the selected row's address (Run to Cursor); a row that takes no
// breakpoint, or none selected, says why in status field 1 and runs nothing.
void RunToCursor(Context& cx, Listing& listing);

// Warns about breakpoints on instructions the program modifies itself.
void CheckModifiedInstructions(Context& cx, Listing& listing);

// What runs after every event of the list: the modified-instruction check,
// then, when the selected row is checked but takes no breakpoint (a line
// without address, the kernel's longs, data), why in status field 1.
void CheckMarks(Context& cx, Listing& listing);

}  // namespace owlet
