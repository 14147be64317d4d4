#pragma once
// The desktop of the IDE bridge on X11, completed with what belongs to Qt:
// the clipboard and the program's own main window.

#include "ide/x11/x11_desktop.h"

namespace owlet {

class QtUiHost;

class QtDesktop : public X11Desktop {
public:
  explicit QtDesktop(QtUiHost& host) : host_(host) {}

  std::string ClipboardText() override;
  uint64_t OwletMainWindow() override;

private:
  QtUiHost& host_;
};

}  // namespace owlet
