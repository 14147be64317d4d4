#pragma once
// The desktop on X11: the window manager's stacking list for the top-level
// windows, their titles, _NET_ACTIVE_WINDOW for the foreground and XTest for
// the key presses. Without a window manager the root window's children and
// the input focus stand in.
//
// The clipboard and OWLET's own main window belong to the window toolkit: the
// Qt side derives from this class and supplies them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ide/desktop.h"

struct _XDisplay;

namespace owlet {

class X11Desktop : public Desktop {
public:
  // Connects to the display named by DISPLAY. Without a display every window
  // list is empty and every action does nothing.
  X11Desktop();
  ~X11Desktop() override;
  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

  // Whether the display and its XTest extension could be reached.
  bool Connected() const { return display_ != nullptr; }

  std::vector<uint64_t> TopLevelWindows() override;
  std::string WindowTitle(uint64_t window) override;
  bool IsWindow(uint64_t window) override;
  void SetForegroundWindow(uint64_t window) override;
  uint64_t GetForegroundWindow() override;
  void KeyDown(uint8_t vk) override;
  void KeyUp(uint8_t vk) override;

  // The plain text of the CLIPBOARD selection as its owner gives it now,
  // asked on this connection with the current time; nothing when there is no
  // owner, no text or no answer within a second. The fetch must not rely on
  // the toolkit here: it runs while the toolkit handles no events, and a
  // toolkit that asks with the time of the last event it handled is refused
  // by an owner that took the selection after it (ICCCM).
  std::optional<std::string> ClipboardSelectionText();

private:
  void Key(uint8_t vk, bool down);
  bool HasWindowManager();

  _XDisplay* display_ = nullptr;
};

}  // namespace owlet
