#pragma once
// Start-up, the dispatch of every program event, and shutdown.

#include "core/context.h"
#include "core/events.h"

namespace owlet {

// The main window's timer, whose ticks read the kernel's reports.
inline constexpr int kTimerMs = 40;
// Its period while a report is awaited: a report is handled within a
// millisecond of its last byte, not at the next of the window's ticks.
inline constexpr int kAwaitingTimerMs = 1;

// Builds the state and the windows, in the order the program starts; ends by
// writing "Press F2 to connect" and starting the 40 ms timer.
void Startup(Context& cx);

// Hands one event to the component that handles it; then the timer ticks
// every kAwaitingTimerMs while a report is awaited on the open port, every
// kTimerMs otherwise.
void Dispatch(Context& cx, const Event& event);

// Closes the port, stops the timer, closes the windows. The settings are not
// saved.
void Shutdown(Context& cx);

}  // namespace owlet
