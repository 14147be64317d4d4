/*
 * Checks the drawing steps that the pin viewer and the About panel put into a PinWindow, without
 * painting them. Opening the pin viewer or showing the panel opens the window, which must come
 * before any drawing, and each empties the other's list. Directions come from the DIRA long of the
 * cog image and levels from the argument of DrawPins, or from INA on opening. The lists are
 * compared step by step, since a later step paints over an earlier one.
 */
#include "viewers/pin_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/version.h"
#include "tests/support/test_program.h"

namespace owlet {
namespace {

using testing::TestProgram;

// Colours have red in the lowest byte and blue in the third, so 0x0000FF is red and 0x00FFFF, red
// with green, is yellow.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kLightRed = 0xE0E0FF;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kLightBlue = 0xFFE0E0;
constexpr uint32_t kYellow = 0x00FFFF;

// Keeps the order of the list, which matters because a ring shows only if the larger disc comes
// before the smaller one.
std::vector<DrawOp> DiscsAt(const std::vector<DrawOp>& ops, int x, int y) {
  std::vector<DrawOp> out;
  for (const DrawOp& op : ops)
    if (op.kind == DrawOp::Kind::Disc && op.X == x && op.Y == y) out.push_back(op);
  return out;
}

// A text of the pin image: black on white, made smaller where it would
// reach its disc.
DrawOp PinText(int x, int y, const char* text, int fitWidth) {
  DrawOp op = TextOp(x, y, text, 0x000000, kWhite);
  op.FitWidth = fitWidth;
  return op;
}

// The first text that matches exactly, or nothing, so that a caller can tell a missing label from
// a wrong one.
std::optional<DrawOp> TextOf(const std::vector<DrawOp>& ops, const std::string& text) {
  for (const DrawOp& op : ops)
    if (op.kind == DrawOp::Kind::Text && op.Text == text) return op;
  return std::nullopt;
}

TEST(PinImage, DiscColoursFollowDirectionAndLevel) {
  const struct {
    uint32_t dira, states;
    // A low pin is a disc of radius 6 with a lighter one of radius 5 on top, which leaves a ring
    // one pixel wide; a high pin is the first disc alone. The centres of 0, 0 are filled in for
    // each pin below.
    std::vector<DrawOp> discs;  // of every pin
  } cases[] = {
      {0, 0, {DiscOp(0, 0, 6, kRed), DiscOp(0, 0, 5, kLightRed)}},
      {0, 0xFFFFFFFF, {DiscOp(0, 0, 6, kRed)}},
      {0xFFFFFFFF, 0, {DiscOp(0, 0, 6, kBlue), DiscOp(0, 0, 5, kLightBlue)}},
      {0xFFFFFFFF, 0xFFFFFFFF, {DiscOp(0, 0, 6, kBlue)}},
  };
  for (const auto& c : cases) {
    TestProgram p;
    p.st().CogImage[kDiraRegister] = c.dira;
    PinWindow window;
    OpenPinViewer(p.cx, window);
    DrawPins(p.cx, window, c.states);
    for (int pin = 0; pin < 32; ++pin) {
      // Eight pins to a column, columns 64 apart and rows 16 apart. P10 is in column 1, row 2: x =
      // 64 + 38 = 102, y = 32 + 7 = 39.
      const int x = 64 * (pin / 8) + 38;
      const int y = 16 * (pin % 8) + 7;
      std::vector<DrawOp> expected = c.discs;
      for (DrawOp& d : expected) {
        d.X = x;
        d.Y = y;
      }
      EXPECT_EQ(DiscsAt(window.PinImage, x, y), expected) << pin;
    }
  }
}

TEST(PinImage, LevelsFromTheStatesAndDirectionsFromDira) {
  TestProgram p;
  p.st().CogImage[kDiraRegister] = 0x00000002;  // P1 an output
  // All ones, against the states given to DrawPins: if levels came from here, P1 would be solid.
  p.st().CogImage[kInaRegister] = 0xFFFFFFFF;
  PinWindow window;
  OpenPinViewer(p.cx, window);
  DrawPins(p.cx, window, 0x00000001);  // a pin report: only P0 high
  EXPECT_EQ(DiscsAt(window.PinImage, 38, 7), std::vector<DrawOp>{DiscOp(38, 7, 6, kRed)});
  EXPECT_EQ(DiscsAt(window.PinImage, 38, 23),
            (std::vector<DrawOp>{DiscOp(38, 23, 6, kBlue), DiscOp(38, 23, 5, kLightBlue)}));
}

TEST(PinImage, LabelsStandLeftOfTheirDiscsColumnByColumn) {
  TestProgram p;
  PinWindow window;
  OpenPinViewer(p.cx, window);
  const struct {
    const char* label;
    int x, y, discX, discY;
  } cases[] = {{"P0", 5, 0, 38, 7}, {"P7", 5, 112, 38, 119}, {"P8", 69, 0, 102, 7}, {"P31", 197, 112, 230, 119}};
  for (const auto& c : cases) {
    const auto text = TextOf(window.PinImage, c.label);
    // The width left for the label is the disc's centre less its radius of 6, the gap of 3 and the
    // label's own x: for P0, 38 - 6 - 3 - 5 = 24.
    ASSERT_TRUE(text.has_value()) << c.label;
    // Off the left edge, and ending 3 pixels before the disc's ring.
    EXPECT_EQ(*text, PinText(c.x, c.y, c.label, c.discX - 6 - 3 - c.x));
    // Two discs, since INA holds 0 and the pin is low.
    EXPECT_EQ(DiscsAt(window.PinImage, c.discX, c.discY).size(), 2u) << c.label;
  }
}

TEST(PinImage, StartsWhiteAndEndsWithTheSeparatorAndLegend) {
  TestProgram p;
  PinWindow window;
  OpenPinViewer(p.cx, window);
  ASSERT_FALSE(window.PinImage.empty());
  // The white fill has to come first, or it would cover what was drawn before it.
  EXPECT_EQ(window.PinImage.front(), FillRectOp(0, 0, 244, 156, kWhite));
  // The widths for the texts follow the labels' rule: "Input: L" has 62 - 6 - 3 - 5 = 48, and the
  // H before the disc at 94 has 94 - 6 - 3 - 74 = 11.
  const std::vector<DrawOp> legend = {
      LineOp(0, 132, 243, 132, 0x000000),
      PinText(5, 135, "Input: L", 48),
      DiscOp(62, 144, 6, kRed),  // the L samples are rung as a low pin is
      DiscOp(62, 144, 5, kLightRed),
      PinText(74, 135, "H", 11),
      DiscOp(94, 144, 6, kRed),
      PinText(118, 135, "Output: L", 61),
      DiscOp(188, 144, 6, kBlue),
      DiscOp(188, 144, 5, kLightBlue),
      PinText(200, 135, "H", 11),
      DiscOp(220, 144, 6, kBlue),
  };
  // Must hold before the next step, which counts back from the end and would otherwise start
  // before the list.
  ASSERT_GE(window.PinImage.size(), legend.size());
  EXPECT_EQ(std::vector<DrawOp>(window.PinImage.end() - static_cast<long>(legend.size()), window.PinImage.end()),
            legend);
}

TEST(PinViewerOpen, SizesTheWindowToTheImageAndDrawsFromIna) {
  const struct {
    int pinLeft, pinTop;
    bool onTop;
    Geometry geometry;
  } cases[] = {
      {0, 0, false, {0, 0, 244, 156}},
      {300, 400, true, {300, 400, 244, 156}},
  };
  for (const auto& c : cases) {
    TestProgram p;
    p.st().PinLeft = c.pinLeft;
    p.st().PinTop = c.pinTop;
    // Left on as if the About panel had been showing; opening the pin viewer must turn it off.
    p.st().AboutMode = true;
    p.st().CogImage[kInaRegister] = 0xFFFFFFFF;
    p.menu.SetChecked(MenuId::ViewersOnTop, c.onTop);
    PinWindow window;
    p.ui.Watch(window.PinImageChanged, ModelId::PinImage);
    OpenPinViewer(p.cx, window);
    const auto& w = p.ui.windows[WindowId::PinWindow];
    EXPECT_EQ(w.title, "Pin Viewer");
    EXPECT_EQ(w.geometry, c.geometry);
    EXPECT_EQ(w.topmost, c.onTop);
    EXPECT_FALSE(p.st().AboutMode);
    EXPECT_TRUE(window.AboutPanel.empty());
    EXPECT_EQ(DiscsAt(window.PinImage, 230, 119).size(), 1u);  // high from INA
    EXPECT_GT(p.ui.modelChanges[ModelId::PinImage], 0);
  }
}

// Without an open window both lists stay empty and no change is raised.
TEST(PinViewerOpen, DrawingWhileClosedDoesNothing) {
  TestProgram p;
  PinWindow window;
  p.ui.Watch(window.PinImageChanged, ModelId::PinImage);
  p.ui.Watch(window.AboutPanelChanged, ModelId::AboutPanel);
  DrawPins(p.cx, window, 0);
  DrawAbout(p.cx, window);
  EXPECT_TRUE(window.PinImage.empty());
  EXPECT_TRUE(window.AboutPanel.empty());
  EXPECT_EQ(p.ui.modelChanges[ModelId::PinImage], 0);
  EXPECT_EQ(p.ui.modelChanges[ModelId::AboutPanel], 0);
}

TEST(AboutPanel, ReplacesThePinsAndIsNeverTopmost) {
  TestProgram p;
  // Checked, so that the panel has a setting to ignore.
  p.menu.SetChecked(MenuId::ViewersOnTop, true);
  p.st().PinLeft = 300;
  PinWindow window;
  OpenPinViewer(p.cx, window);
  ShowAbout(p.cx, window);
  // A reference, so the checks further down see the window as each later call leaves it.
  const auto& w = p.ui.windows[WindowId::PinWindow];
  EXPECT_EQ(w.opened, 2);
  EXPECT_EQ(w.title, "About OWLET...");
  EXPECT_FALSE(w.topmost);
  EXPECT_NE(w.geometry.Width, 244);  // the host's creation size stays
  EXPECT_TRUE(p.st().AboutMode);
  EXPECT_TRUE(window.PinImage.empty());

  // A break while the panel shows draws the pins over it; the title stays.
  DrawPins(p.cx, window, 0);
  EXPECT_FALSE(window.PinImage.empty());
  EXPECT_EQ(w.title, "About OWLET...");
  EXPECT_TRUE(p.st().AboutMode);

  OpenPinViewer(p.cx, window);
  EXPECT_EQ(w.title, "Pin Viewer");
  EXPECT_TRUE(window.AboutPanel.empty());
}

TEST(AboutPanel, GradientBandAndTextsAtTheCreationSize) {
  TestProgram p;
  PinWindow window;
  ShowAbout(p.cx, window);
  p.ui.SetGeometry(WindowId::PinWindow, Geometry{635, 270, 282, 226});
  DrawAbout(p.cx, window);  // as the size event does

  // The steps are split by kind, and anything that is not a line lands among the texts, where the
  // count and the check of each kind would show it.
  std::vector<DrawOp> lines;
  std::vector<DrawOp> texts;
  for (const DrawOp& op : window.AboutPanel) (op.kind == DrawOp::Kind::Line ? lines : texts).push_back(op);
  // Two lines for each of the 224 rows: the gradient on the left, then the black band.
  ASSERT_EQ(lines.size(), 2u * 224);  // rows 2 to 225
  const struct {
    int y;
    uint32_t colour;
  } rows[] = {{2, 0x020002}, {100, 0x640064}, {128, 0x800080}, {225, 0xE100E1}};
  for (const auto& r : rows) {
    // Row y has its gradient line at index 2 * (y - 2) and its band line right after: row 100 is
    // at 196 and 197. The shade is the row number in red and blue, so 100 gives 0x640064.
    const size_t i = 2 * static_cast<size_t>(r.y - 2);
    EXPECT_EQ(lines[i], LineOp(0, r.y, 120, r.y, r.colour)) << r.y;
    EXPECT_EQ(lines[i + 1], LineOp(121, r.y, 279, r.y, 0x000000)) << r.y;
  }
  ASSERT_EQ(texts.size(), 6u);
  const int positions[][2] = {{40, 25}, {150, 25}, {150, 45}, {150, 100}, {150, 130}, {150, 150}};
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].kind, DrawOp::Kind::Text);
    EXPECT_EQ(texts[i].X, positions[i][0]);
    EXPECT_EQ(texts[i].Y, positions[i][1]);
    EXPECT_EQ(texts[i].Colour, kYellow);
    EXPECT_FALSE(texts[i].Background.has_value()) << "texts are transparent";
    EXPECT_FALSE(texts[i].Text.empty());
  }
  EXPECT_EQ(texts[0].Text, "OWLET");
  EXPECT_EQ(texts[3].Text, std::string("Version ") + OWLET_VERSION);
  EXPECT_EQ(texts[4].Text, std::string("Build ") + BuildName());
  EXPECT_EQ(texts[5].Text, "Licence GPL-3.0-or-later");
  // Each text must end inside the black band, which ends at x = 279.
  for (const DrawOp& text : texts) EXPECT_EQ(text.X + text.FitWidth, 279) << text.Text;
}

TEST(AboutPanel, ATallerWindowKeepsTheBrightestShadeBelowRow255) {
  TestProgram p;
  PinWindow window;
  ShowAbout(p.cx, window);
  p.ui.SetGeometry(WindowId::PinWindow, Geometry{635, 270, 300, 400});
  DrawAbout(p.cx, window);
  // The gradient line of the last row, 399, in a window 400 high. One byte holds no shade above
  // 255, so rows 255 and 399 share 0xFF00FF.
  const size_t last = 2 * (399 - 2);
  EXPECT_EQ(window.AboutPanel[2 * (255 - 2)], LineOp(0, 255, 120, 255, 0xFF00FF));
  EXPECT_EQ(window.AboutPanel[last], LineOp(0, 399, 120, 399, 0xFF00FF));
  // The band ends 3 short of the window's width: 300 gives 297, as 282 gives 279.
  EXPECT_EQ(window.AboutPanel[last + 1], LineOp(121, 399, 297, 399, 0x000000));
}

}  // namespace
}  // namespace owlet
