#pragma once
// The program's four windows and what is fixed about each: where it is
// created, which bit of WinMode opens a tool window at start, and the one
// order in which the tool windows are gone through (start-up, minimising and
// restoring, the settings file, shutdown).

#include <array>
#include <cstdint>
#include <limits>

namespace owlet {

enum class WindowId { Main, CogViewer, HubViewer, PinWindow, Terminal };

// Left and Top: the outer top-left corner on the screen. Width: the client
// width. Height: the client height, plus one menu-bar line for the main window.
struct Geometry {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const Geometry&) const = default;
};

// a - b for window coordinates, held at the ends of the int range: the
// sizes come from the settings file and can be anything.
constexpr int GeometryMinus(int a, int b) {
  const int64_t d = int64_t{a} - b;
  return d < std::numeric_limits<int>::min()   ? std::numeric_limits<int>::min()
         : d > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                               : static_cast<int>(d);
}

// The main window as it is built.
inline constexpr Geometry kMainWindowBuilt{228, 81, 661, 516};

struct ToolWindow {
  WindowId id;
  int32_t winModeBit;  // set in WinMode: the window opens at start
  Geometry created;    // where the window is created
};

// The COG RAM viewer was made 290 wide for the "Parallax" font. Its usual
// substitute, DejaVu Sans Mono at 10 points, needs 200 pixels for the widest
// Value text; 381 is the least width at which Addr (45), Value (200) and
// Label (110) all show beside the list's frame and scroll bar. The Main RAM
// viewer, made 289 wide, needs 356 for a row of %L (the address and 32
// binary digits, 41 characters) beside the scroll bar.
// The Terminal, added after the three viewers, takes WinMode's bit 8, which
// had no meaning before.
inline constexpr std::array<ToolWindow, 4> kToolWindows{{
    {WindowId::HubViewer, 1, {284, 247, 356, 205}},
    {WindowId::CogViewer, 2, {613, 133, 381, 316}},
    {WindowId::PinWindow, 4, {635, 270, 282, 226}},
    {WindowId::Terminal, 8, {228, 480, 480, 200}},
}};

// WinMode bit 6: "Viewers always on Top".
inline constexpr int kViewersOnTopShift = 6;
inline constexpr int32_t kViewersOnTopBit = int32_t{1} << kViewersOnTopShift;

constexpr const ToolWindow* FindToolWindow(WindowId window) {
  for (const ToolWindow& t : kToolWindows) {
    if (t.id == window) return &t;
  }
  return nullptr;
}

// Where a window is created; the main window's is the place it is built at.
constexpr Geometry CreationGeometry(WindowId window) {
  const ToolWindow* tool = FindToolWindow(window);
  return tool != nullptr ? tool->created : kMainWindowBuilt;
}

}  // namespace owlet
