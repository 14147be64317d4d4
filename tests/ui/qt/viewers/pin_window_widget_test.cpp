/*
 * Checks the pixels PinWindowWidget shows, from the pin image down to single points on a disc's
 * rim. The model functions fill a PinWindow with drawing steps; the widget paints them when it is
 * built and again when ModelChanged names the part that changed. Nothing here passes a change on
 * by itself, so a test that draws after building the widget must call ModelChanged before it
 * looks. Pin image tests read the label's pixmap, while About panel tests grab the whole widget,
 * since the panel is not in that pixmap.
 */
#include "ui/qt/viewers/pin_window_widget.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <vector>

#include "tests/support/test_program.h"
#include "ui/qt/viewers/drawing_painter.h"

namespace owlet {
namespace {

using testing::TestProgram;

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kLightRed(255, 224, 224);
const QColor kBlue(0, 0, 255);
const QColor kLightBlue(224, 224, 255);

QColor Pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// Reads the pixmap and not a grab of the widget, so coordinates are those of the pin image itself.
QImage ShownPinImage(const PinWindowWidget& widget) { return widget.ImageControl()->pixmap().toImage(); }

TEST(PinWindowWidget, PinDiscsShowDirectionAndLevelPixelExact) {
  const struct {
    bool output, high;
    QColor ring, centre;
  } cases[] = {
      {false, true, kRed, kRed},
      {false, false, kRed, kLightRed},
      {true, true, kBlue, kBlue},
      {true, false, kBlue, kLightBlue},
  };
  // Pins stand in columns of eight, centred at x = 64 * (pin / 8) + 38 and y = 16 * (pin % 8) + 7.
  // P31 is in column 3, row 7: x = 192 + 38 = 230, y = 112 + 7 = 119.
  const struct {
    int pin, x, y;
  } pins[] = {{8, 102, 7}, {31, 230, 119}};
  for (const auto& c : cases) {
    TestProgram p;
    // One mask for both pins under test, used as the direction bits and as the levels.
    const uint32_t bits = (1u << 8) | (1u << 31);
    p.st().CogImage[kDiraRegister] = c.output ? bits : 0;
    PinWindow model;
    // Opening comes first because drawing into a closed window does nothing; DrawPins then
    // replaces the levels taken on opening with those of the case.
    OpenPinViewer(p.cx, model);
    DrawPins(p.cx, model, c.high ? bits : 0);
    PinWindowWidget widget(model);
    const QImage image = ShownPinImage(widget);
    ASSERT_EQ(image.size(), QSize(244, 156));
    for (const auto& pin : pins) {
      SCOPED_TRACE(::testing::Message() << "P" << pin.pin << " output " << c.output << " high " << c.high);
      EXPECT_EQ(Pixel(image, pin.x, pin.y), c.centre);
      // The ring is the outermost pixel of the radius-6 disc; the inner disc ends one inside.
      for (const auto& [dx, dy] : {std::pair{6, 0}, {-6, 0}, {0, 6}, {0, -6}}) {
        EXPECT_EQ(Pixel(image, pin.x + dx, pin.y + dy), c.ring);
        // Scales the offset of 6 to 5, the rim of the inner disc, and on the next line to 7, just
        // outside the ring. The divisions are exact, also for -6, so no rounding shifts the point.
        EXPECT_EQ(Pixel(image, pin.x + dx * 5 / 6, pin.y + dy * 5 / 6), c.centre);
        EXPECT_EQ(Pixel(image, pin.x + dx * 7 / 6, pin.y + dy * 7 / 6), kWhite);
      }
    }
  }
}

// The L samples of the legend show as a low pin does, a light disc in a
// ring of the strong colour; the H samples are solid.
TEST(PinWindowWidget, LegendDiscsShowAsThePinsDoAndTheSeparatorSpansTheImage) {
  TestProgram p;
  PinWindow model;
  OpenPinViewer(p.cx, model);
  PinWindowWidget widget(model);
  const QImage image = ShownPinImage(widget);
  const struct {
    int x;
    QColor ring, centre;
  } discs[] = {{62, kRed, kLightRed}, {94, kRed, kRed}, {188, kBlue, kLightBlue}, {220, kBlue, kBlue}};
  for (const auto& d : discs) {
    EXPECT_EQ(Pixel(image, d.x, 144), d.centre) << d.x;
    EXPECT_EQ(Pixel(image, d.x + 6, 144), d.ring) << d.x;
    EXPECT_EQ(Pixel(image, d.x, 150), d.ring) << d.x;
    EXPECT_EQ(Pixel(image, d.x + 7, 144), kWhite) << d.x;
  }
  // Both ends and the middle of the separator; the rows above and below it are white, so it is one
  // pixel thick.
  for (int x : {0, 120, 243}) EXPECT_EQ(Pixel(image, x, 132), kBlack) << x;
  EXPECT_EQ(Pixel(image, 10, 131), kWhite);
  EXPECT_EQ(Pixel(image, 10, 133), kWhite);
}

// At the built size in the default font: the labels P0 to P7 and the
// legend's first text keep off the image's left edge, and every text ends
// before the disc beside it.
TEST(PinWindowWidget, TextsKeepOffTheLeftEdgeAndEndBeforeTheirDiscs) {
  TestProgram p;
  PinWindow model;
  OpenPinViewer(p.cx, model);
  PinWindowWidget widget(model);
  const QImage image = ShownPinImage(widget);
  ASSERT_EQ(image.size(), QSize(244, 156));
  // True if a pixel in the rectangle is not pure white, so even a faint antialiased edge counts.
  // All four bounds are inclusive.
  const auto inkBetween = [&image](int left, int right, int top, int bottom) {
    for (int x = left; x <= right; ++x) {
      for (int y = top; y <= bottom; ++y) {
        if (Pixel(image, x, y) != kWhite) return true;
      }
    }
    return false;
  };
  for (int row = 0; row < 8; ++row) {
    SCOPED_TRACE(::testing::Message() << "P" << row);
    const int top = 16 * row;
    EXPECT_FALSE(inkBetween(0, 3, top, top + 14)) << "the label touches the left edge";
    EXPECT_TRUE(inkBetween(4, 30, top, top + 14)) << "no label";
    for (int column = 0; column < 4; ++column) {
      // The leftmost column of the ring: the disc's centre less its radius. In column 1 that is 64
      // + 38 - 6 = 96, so columns 94 and 95 must be white.
      const int ringLeft = 64 * column + 38 - 6;
      EXPECT_FALSE(inkBetween(ringLeft - 2, ringLeft - 1, top, top + 14)) << "column " << column;
    }
  }
  EXPECT_FALSE(inkBetween(0, 3, 134, 155)) << "the legend touches the left edge";
  // The legend's rings start 6 left of their centres, so these are the two columns before each: 54
  // and 55 for the disc at 62.
  for (int discX : {62, 94, 188, 220}) EXPECT_FALSE(inkBetween(discX - 8, discX - 7, 134, 155)) << discX;
}

TEST(PinWindowWidget, ImageControlStandsAtTheTopLeftAndHasNoPictureWithTheAboutPanel) {
  TestProgram p;
  PinWindow model;
  OpenPinViewer(p.cx, model);
  PinWindowWidget widget(model);
  EXPECT_EQ(widget.ImageControl()->geometry(), QRect(0, 0, 280, 245));
  EXPECT_FALSE(widget.ImageControl()->pixmap().isNull());

  // ShowAbout empties the pin image, and the widget drops its pixmap once it is told of that
  // change.
  ShowAbout(p.cx, model);
  widget.ModelChanged(ModelId::PinImage);
  EXPECT_TRUE(widget.ImageControl()->pixmap().isNull());
}

// An About panel at a fixed size, with the widget up to date. The widget reads the model on each
// ModelChanged, so model is declared before it and is destroyed after it.
struct AboutWindow {
  TestProgram p;
  PinWindow model;
  PinWindowWidget widget{model};

  AboutWindow() {
    ShowAbout(p.cx, model);
    // Set between ShowAbout and DrawAbout: the panel must be open to be drawn, and DrawAbout takes
    // the extent of its gradient and band from this geometry.
    p.ui.windows[WindowId::PinWindow].geometry = {635, 270, 282, 226};
    DrawAbout(p.cx, model);
    widget.resize(282, 226);
    widget.ModelChanged(ModelId::PinImage);
    widget.ModelChanged(ModelId::AboutPanel);
  }
};

TEST(PinWindowWidget, AboutPanelPaintsTheGradientAndTheBlackBand) {
  AboutWindow w;
  const QImage shot = w.widget.grab().toImage();
  ASSERT_EQ(shot.size(), QSize(282, 226));
  // The gradient's red and blue equal the row number, so row 100 is (100, 0, 100). Columns 120 and
  // 121 are the two sides of its border with the band.
  for (int y : {2, 3, 24, 100, 200, 225}) {
    EXPECT_EQ(Pixel(shot, 0, y), QColor(y, 0, y)) << y;
    EXPECT_EQ(Pixel(shot, 10, y), QColor(y, 0, y)) << y;
    EXPECT_EQ(Pixel(shot, 120, y), QColor(y, 0, y)) << y;
    EXPECT_EQ(Pixel(shot, 121, y), kBlack) << y;
    EXPECT_EQ(Pixel(shot, 279, y), kBlack) << y;
  }
  // Rows 0 and 1 and the two rightmost columns keep the window's background.
  const QColor background = w.widget.palette().color(QPalette::Window);
  EXPECT_EQ(Pixel(shot, 10, 0), background);
  EXPECT_EQ(Pixel(shot, 10, 1), background);
  EXPECT_EQ(Pixel(shot, 280, 100), background);
  EXPECT_EQ(Pixel(shot, 281, 100), background);
}

TEST(PinWindowWidget, AboutTextsAreYellowOnTheBand) {
  AboutWindow w;
  const QImage shot = w.widget.grab().toImage();
  // The version at (150, 100): its glyphs leave yellow pixels in the black band.
  int yellow = 0;
  // Only exact yellow counts, so glyph edges blended with the black are left out.
  for (int y = 100; y < 115; ++y)
    for (int x = 150; x < 230; ++x) yellow += Pixel(shot, x, y) == QColor(255, 255, 0);
  EXPECT_GT(yellow, 0);
}

// The columns of the panel's texts that have yellow pixels, per text row,
// painted with font into a picture wider than the window, so that nothing
// beyond the window's edge is lost.
std::vector<int> RightmostYellow(const PinWindow& model, const QFont& font) {
  QImage wide(600, 226, QImage::Format_RGB32);
  wide.fill(Qt::white);
  QPainter painter(&wide);
  painter.setFont(font);
  PaintDrawing(painter, model.AboutPanel);
  painter.end();
  std::vector<int> rightmost;
  // The tops of the five texts that start at x = 150. The 20 rows looked at from each top do not
  // overlap, so one text's pixels are not counted for another.
  for (const int top : {25, 45, 100, 130, 150}) {
    // Stays -1 if no yellow is found, which the caller's check against 150 turns into a failure.
    int right = -1;
    for (int y = top; y < top + 20 && y < wide.height(); ++y)
      for (int x = 150; x < wide.width(); ++x)
        if (Pixel(wide, x, y) == QColor(255, 255, 0)) right = std::max(right, x);
    rightmost.push_back(right);
  }
  return rightmost;
}

TEST(PinWindowWidget, AboutTextsEndInsideThePanelInAnyFontSize) {
  AboutWindow w;
  // 0.0 stands for the widget's own font, left at its size.
  for (const qreal points : {0.0, 12.0, 16.0}) {
    QFont font = w.widget.font();
    if (points > 0) font.setPointSizeF(points);
    const std::vector<int> rightmost = RightmostYellow(w.model, font);
    for (size_t i = 0; i < rightmost.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "font " << font.pointSizeF() << ", text " << i + 1);
      EXPECT_GT(rightmost[i], 150) << "drawn";
      EXPECT_LE(rightmost[i], 279) << "beyond the black band, which ends at 279";
    }
  }
}

TEST(PinWindowWidget, APinImageDrawnOverTheAboutPanelCoversItsCorner) {
  AboutWindow w;
  // No direction bit is set, so every pin is a high input and shows solid red.
  DrawPins(w.p.cx, w.model, 0xFFFFFFFF);
  w.widget.ModelChanged(ModelId::PinImage);
  const QImage shot = w.widget.grab().toImage();
  EXPECT_EQ(Pixel(shot, 102, 7), kRed);
  // An empty spot between two pin columns; without the image on top, the gradient would show (100,
  // 0, 100) here.
  EXPECT_EQ(Pixel(shot, 55, 100), kWhite);
  // Beyond the image the panel still shows.
  EXPECT_EQ(Pixel(shot, 10, 200), QColor(200, 0, 200));
  // Right of the image, which is 244 wide, in the panel's black band.
  EXPECT_EQ(Pixel(shot, 260, 100), kBlack);
}

}  // namespace
}  // namespace owlet
