#include "ui/qt/viewers/drawing_painter.h"

#include <gtest/gtest.h>

#include <vector>

namespace owlet {
namespace {

constexpr uint32_t kGreenPacked = 0x00FF00;
const QColor kGreen(0, 255, 0);
const QColor kWhite(255, 255, 255);

// A disc of radius r covers the pixels whose centres lie within r + 1/2 of
// its centre's: 2r + 1 across, x - r to x + r on its middle row.
TEST(DrawingPainter, DiscsArePixelExact) {
  for (int r : {0, 1, 2, 5, 6, 10}) {
    const QImage image = RenderDrawing({DiscOp(15, 15, r, kGreenPacked)}, 31, 31);
    for (int y = 0; y < 31; ++y)
      for (int x = 0; x < 31; ++x) {
        const int dx = x - 15;
        const int dy = y - 15;
        const bool inside = dx * dx + dy * dy <= r * r + r;
        ASSERT_EQ(image.pixelColor(x, y), inside ? kGreen : kWhite) << "r " << r << " at " << x << "," << y;
      }
  }
}

TEST(DrawingPainter, LinesIncludeBothEndPoints) {
  const struct {
    int x, y, x2, y2;
  } lines[] = {{2, 5, 12, 5}, {12, 7, 2, 7}, {4, 1, 4, 9}, {1, 1, 9, 9}};
  for (const auto& l : lines) {
    const QImage image = RenderDrawing({LineOp(l.x, l.y, l.x2, l.y2, kGreenPacked)}, 16, 16);
    EXPECT_EQ(image.pixelColor(l.x, l.y), kGreen) << l.x << "," << l.y;
    EXPECT_EQ(image.pixelColor(l.x2, l.y2), kGreen) << l.x2 << "," << l.y2;
    int painted = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) painted += image.pixelColor(x, y) == kGreen;
    // One pixel wide: one pixel per step along the longer axis.
    EXPECT_EQ(painted, std::max(std::abs(l.x2 - l.x), std::abs(l.y2 - l.y)) + 1);
  }
}

TEST(DrawingPainter, FillsAndTextBackgroundsUseTheColoursRedGreenBlue) {
  const std::vector<DrawOp> ops = {FillRectOp(0, 0, 4, 3, 0xC3FAC3), TextOp(10, 0, "x", 0x000000, 0xE0ECA0)};
  const QImage image = RenderDrawing(ops, 30, 20);
  EXPECT_EQ(image.pixelColor(3, 2), QColor(195, 250, 195));
  EXPECT_EQ(image.pixelColor(4, 2), kWhite);
  EXPECT_EQ(image.pixelColor(3, 3), kWhite);
  // The text's background starts at its top-left corner.
  EXPECT_EQ(image.pixelColor(10, 0), QColor(160, 236, 224));
  EXPECT_EQ(image.pixelColor(9, 0), kWhite);
}

}  // namespace
}  // namespace owlet
