#pragma once
// The tool windows step aside while the bridge works in the IDE and come back
// afterwards, always in the same order; a window that is not open is skipped.

#include "core/context.h"

namespace owlet {

void MinimiseToolWindows(Context& cx);
void RestoreToolWindows(Context& cx);

}  // namespace owlet
