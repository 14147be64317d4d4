#include "viewers/pin_window.h"

#include <algorithm>
#include <string>

#include "core/version.h"
#include "text/number_text.h"

namespace owlet {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kInputHigh = 0x0000FF;
constexpr uint32_t kInputLow = 0xE0E0FF;
constexpr uint32_t kOutputHigh = 0xFF0000;
constexpr uint32_t kOutputLow = 0xFFE0E0;
constexpr uint32_t kAboutText = 0x00FFFF;
constexpr int kRingRadius = 6;
constexpr int kInnerRadius = 5;
// The texts stand a little right of the image's left edge, which the
// labels at x = 2 touched, and end before the disc they name.
constexpr int kTextLeft = 5;
constexpr int kTextGap = 3;
constexpr int kSeparatorY = 132;
constexpr int kGradientRight = 120;
constexpr int kLastGradientShade = 255;

void Label(std::vector<DrawOp>& ops, int x, int y, std::string text) {
  ops.push_back(TextOp(x, y, std::move(text), kColourBlack, kWhite));
}

// A text that ends before the disc centred at discX.
void LabelBefore(std::vector<DrawOp>& ops, int x, int y, std::string text, int discX) {
  Label(ops, x, y, std::move(text));
  ops.back().FitWidth = discX - kRingRadius - kTextGap - x;
}

// A pin's disc: solid when high; when low a light disc inside a one-pixel
// ring of the strong colour.
void Disc(std::vector<DrawOp>& ops, int x, int y, bool output, bool high) {
  ops.push_back(DiscOp(x, y, kRingRadius, output ? kOutputHigh : kInputHigh));
  if (!high) ops.push_back(DiscOp(x, y, kInnerRadius, output ? kOutputLow : kInputLow));
}

void DrawPin(std::vector<DrawOp>& ops, int pin, bool output, bool high) {
  const int column = pin / 8;
  const int row = pin % 8;
  const int x = 64 * column + 38;
  const int y = 16 * row + 7;
  LabelBefore(ops, 64 * column + kTextLeft, 16 * row, "P" + DecText(pin), x);
  Disc(ops, x, y, output, high);
}

// The L samples are drawn as a low pin is, with its ring: a light disc
// alone hardly shows on the white.
void DrawLegend(std::vector<DrawOp>& ops) {
  ops.push_back(LineOp(0, kSeparatorY, kPinImageWidth - 1, kSeparatorY, kColourBlack));
  LabelBefore(ops, kTextLeft, 135, "Input: L", 62);
  Disc(ops, 62, 144, false, false);
  LabelBefore(ops, 74, 135, "H", 94);
  Disc(ops, 94, 144, false, true);
  LabelBefore(ops, 118, 135, "Output: L", 188);
  Disc(ops, 188, 144, true, false);
  LabelBefore(ops, 200, 135, "H", 220);
  Disc(ops, 220, 144, true, true);
}

// Red and blue rise with the row; rows beyond 255 keep the brightest shade.
uint32_t GradientColour(int y) {
  // The factor copies the shade into the red and blue bytes: row 128 gives 0x800080. The cap also
  // keeps a larger row from spilling into green.
  return static_cast<uint32_t>(std::min(y, kLastGradientShade)) * 0x10001u;
}

}  // namespace

void OpenPinViewer(Context& cx, PinWindow& window) {
  cx.ui.OpenWindow(WindowId::PinWindow);
  cx.ui.SetTitle(WindowId::PinWindow, kPinViewerTitle);
  window = PinWindow{};
  Geometry g = cx.ui.GetGeometry(WindowId::PinWindow);
  // Only a positive PinLeft restores the stored position, and PinTop goes with it; otherwise the
  // window stays where it was opened.
  if (cx.st.PinLeft > 0) {
    g.Left = cx.st.PinLeft;
    g.Top = cx.st.PinTop;
  }
  g.Width = kPinImageWidth;
  g.Height = kPinImageHeight;
  cx.ui.SetGeometry(WindowId::PinWindow, g);
  if (cx.menu.Checked(MenuId::ViewersOnTop)) cx.ui.SetTopmost(WindowId::PinWindow, true);
  cx.st.AboutMode = false;
  // The reset above emptied the panel, and this announcement lets the window repaint without it.
  window.AboutPanelChanged.Announce();
  DrawPins(cx, window, cx.st.CogImage[kInaRegister]);
}

void DrawPins(Context& cx, PinWindow& window, uint32_t states) {
  if (!cx.ui.IsOpen(WindowId::PinWindow)) return;
  const Geometry g = cx.ui.GetGeometry(WindowId::PinWindow);
  // A set direction bit makes the pin an output. Directions come from CogImage, while the levels
  // are the caller's.
  const uint32_t directions = cx.st.CogImage[kDiraRegister];
  std::vector<DrawOp> ops;
  // The fill covers the client area, which is at least the image's size in pin mode.
  ops.push_back(FillRectOp(0, 0, g.Width, g.Height, kWhite));
  for (int pin = 0; pin < 32; ++pin) {
    // Unsigned, so that the shift for pin 31 stays well defined.
    const uint32_t bit = 1u << pin;
    DrawPin(ops, pin, (directions & bit) != 0, (states & bit) != 0);
  }
  DrawLegend(ops);
  window.PinImage = std::move(ops);
  window.PinImageChanged.Announce();
}

void ShowAbout(Context& cx, PinWindow& window) {
  cx.ui.OpenWindow(WindowId::PinWindow);
  cx.ui.SetTitle(WindowId::PinWindow, kAboutTitle);
  window = PinWindow{};
  // The image control stands over the panel, so a pin picture left in it would cover the About
  // text.
  window.PinImageChanged.Announce();
  cx.st.AboutMode = true;
  DrawAbout(cx, window);
}

void DrawAbout(Context& cx, PinWindow& window) {
  if (!cx.ui.IsOpen(WindowId::PinWindow)) return;
  const Geometry g = cx.ui.GetGeometry(WindowId::PinWindow);
  std::vector<DrawOp> ops;
  for (int y = 2; y < g.Height; ++y) {
    ops.push_back(LineOp(0, y, kGradientRight, y, GradientColour(y)));
    // Lines include both end points, so the gradient takes columns 0 to 120 and the black band
    // starts at 121. Both follow the window's current size, so a resized window needs a new
    // drawing.
    ops.push_back(LineOp(kGradientRight + 1, y, g.Width - 3, y, kColourBlack));
  }
  const struct {
    int x, y;
    std::string text;
  } texts[] = {
      {40, 25, "OWLET"},
      {150, 25, "PASM debugger"},
      {150, 45, "for the P8X32A"},
      {150, 100, std::string("Version ") + kVersion},
      {150, 130, std::string("Build ") + BuildName()},
      {150, 150, std::string("Licence ") + kLicence},
  };
  // Each text ends inside the black band, whatever the desktop's font.
  for (const auto& t : texts) {
    // With no background colour, the black band shows behind the letters.
    DrawOp text = TextOp(t.x, t.y, t.text, kAboutText, std::nullopt);
    // The room left from the text's start to the band's end: in a window 400 wide, a text at 150
    // gets 247 pixels.
    text.FitWidth = g.Width - 3 - t.x;
    ops.push_back(std::move(text));
  }
  window.AboutPanel = std::move(ops);
  window.AboutPanelChanged.Announce();
}

}  // namespace owlet
