#pragma once
// The pin window's model. The window shows either the pin image (pin mode)
// or the About panel (About mode); both are lists of drawing operations. The
// pin image is a picture of its own, shown in the image control at the
// window's top-left corner; the About panel is painted onto the client area.
// A pin image drawn while the About panel shows is shown over the panel.

#include <vector>

#include "core/context.h"
#include "viewers/control_rect.h"
#include "viewers/drawing.h"

namespace owlet {

inline constexpr const char* kPinViewerTitle = "Pin Viewer";
inline constexpr const char* kAboutTitle = "About OWLET...";
inline constexpr int kPinImageWidth = 244;
inline constexpr int kPinImageHeight = 156;

struct PinWindow {
  ControlRect ImageControl{0, 0, 280, 245};
  std::vector<DrawOp> PinImage;    // empty: the image control has no picture
  std::vector<DrawOp> AboutPanel;  // empty: nothing painted on the client area
  ChangeSignal PinImageChanged;
  ChangeSignal AboutPanelChanged;
};

// Creates the window in pin mode (replacing an open pin window in either
// mode), sized to the pin image, and draws the pins from INA.
void OpenPinViewer(Context& cx, PinWindow& window);

// Draws a new pin image: levels from states (bit i: pin Pi high), directions
// from DIRA of the last cog dump. Nothing while the window is closed.
void DrawPins(Context& cx, PinWindow& window, uint32_t states);

// Creates the window in About mode at its creation geometry and draws the panel.
void ShowAbout(Context& cx, PinWindow& window);

// Paints the About panel for the window's current client size.
void DrawAbout(Context& cx, PinWindow& window);

}  // namespace owlet
