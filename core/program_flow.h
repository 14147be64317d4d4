#pragma once
// Start-up, the dispatch of every program event, and shutdown.

#include "core/context.h"
#include "core/events.h"

namespace owlet {

// Builds the state and the windows, in the order the program starts; ends by
// writing "Press F2 to connect" and starting the 40 ms timer.
void Startup(Context& cx);

// Hands one event to the component that handles it.
void Dispatch(Context& cx, const Event& event);

// Closes the port, stops the timer, closes the windows. The settings are not
// saved.
void Shutdown(Context& cx);

}  // namespace owlet
