#pragma once
// A drawing as data: the viewers make lists of these operations and the
// window side paints them in order. Each operation carries everything it
// needs, so a painter keeps no state between them.

#include <cstdint>
#include <optional>
#include <string>

namespace owlet {

struct DrawOp {
  enum class Kind {
    FillRect,  // X, Y, Width, Height
    Line,      // from (X, Y) to (X2, Y2), one pixel wide, both end points drawn
    Disc,      // filled circle centred at (X, Y), Radius: 2r + 1 pixels across
    Text,      // Text with its top-left corner at (X, Y) in the default font
  };
  Kind kind = Kind::FillRect;
  int X = 0;
  int Y = 0;
  int X2 = 0;
  int Y2 = 0;
  int Width = 0;
  int Height = 0;
  int Radius = 0;
  uint32_t Colour = 0;                  // 0xBBGGRR; the text colour for Text
  std::optional<uint32_t> Background;   // Text only: painted behind it; none = transparent
  std::string Text;                     // single-byte (Windows-1252)
  int FitWidth = 0;                     // Text only: drawn smaller where it would be wider; 0: any width
  bool operator==(const DrawOp&) const = default;
};

DrawOp FillRectOp(int x, int y, int width, int height, uint32_t colour);
DrawOp LineOp(int x, int y, int x2, int y2, uint32_t colour);
DrawOp DiscOp(int x, int y, int radius, uint32_t colour);
DrawOp TextOp(int x, int y, std::string text, uint32_t colour, std::optional<uint32_t> background);

}  // namespace owlet
