#pragma once
// The desktop as the IDE bridge sees it: the top-level windows of every
// program, their titles, the foreground window, synthetic key presses and the
// clipboard's plain text. Windows are numbers; 0 stands for none. Texts are
// single-byte (Windows-1252), like every text inside the program.
//
// The X11 version (ide/x11/x11_desktop.h) supplies the windows and the keys; the
// clipboard and the program's own main window are the window toolkit's, so
// the Qt side completes it. Tests use a recording double.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/virtual_keys.h"

namespace owlet {

class Desktop {
public:
  virtual ~Desktop() = default;

  // Every top-level window of the desktop, highest in the Z order first.
  virtual std::vector<uint64_t> TopLevelWindows() = 0;

  // The window's whole title; empty for a window without one or for none.
  // ReadWindowTitle (ide/ide_bridge.h) cuts it to what the program reads.
  virtual std::string WindowTitle(uint64_t window) = 0;

  // The first window in Z order whose whole title equals title, letter case
  // ignored; 0 when there is none.
  virtual uint64_t FindWindowByTitle(std::string_view title);

  // Whether window is a window that exists right now.
  virtual bool IsWindow(uint64_t window) = 0;

  // Brings the window to the front and gives it the keyboard; nothing for 0
  // or a window that is gone.
  virtual void SetForegroundWindow(uint64_t window) = 0;
  // The window that has the keyboard, or 0.
  virtual uint64_t GetForegroundWindow() = 0;

  // One synthetic key event into the system's input stream; it goes to the
  // window that has the keyboard.
  virtual void KeyDown(uint8_t vk) = 0;
  virtual void KeyUp(uint8_t vk) = 0;

  // The clipboard's plain text; empty when it holds no text or cannot be read.
  virtual std::string ClipboardText() = 0;

  // OWLET's own main window.
  virtual uint64_t OwletMainWindow() = 0;
};

}  // namespace owlet
