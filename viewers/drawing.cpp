/*
 * Builders for the four kinds of drawing operation. Each sets the fields its kind uses and leaves
 * the others at their defaults, so equal arguments give operations that compare equal.
 */
#include "viewers/drawing.h"

#include <utility>

namespace owlet {

DrawOp FillRectOp(int x, int y, int width, int height, uint32_t colour) {
  DrawOp op;
  op.kind = DrawOp::Kind::FillRect;
  op.X = x;
  op.Y = y;
  op.Width = width;
  op.Height = height;
  op.Colour = colour;
  return op;
}

DrawOp LineOp(int x, int y, int x2, int y2, uint32_t colour) {
  DrawOp op;
  op.kind = DrawOp::Kind::Line;
  op.X = x;
  op.Y = y;
  op.X2 = x2;
  op.Y2 = y2;
  op.Colour = colour;
  return op;
}

DrawOp DiscOp(int x, int y, int radius, uint32_t colour) {
  DrawOp op;
  op.kind = DrawOp::Kind::Disc;
  op.X = x;
  op.Y = y;
  op.Radius = radius;
  op.Colour = colour;
  return op;
}

// FitWidth stays 0, meaning any width; a caller that needs a limit sets it on the result.
DrawOp TextOp(int x, int y, std::string text, uint32_t colour, std::optional<uint32_t> background) {
  DrawOp op;
  op.kind = DrawOp::Kind::Text;
  op.X = x;
  op.Y = y;
  op.Text = std::move(text);
  op.Colour = colour;
  op.Background = background;
  return op;
}

}  // namespace owlet
