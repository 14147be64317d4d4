#pragma once
// Where a control stands in its window: client coordinates and size.

namespace owlet {

struct ControlRect {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const ControlRect&) const = default;
};

}  // namespace owlet
