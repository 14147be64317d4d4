#pragma once
// Window events of the program's four windows as program events: a close
// request (the window stays open: the dispatcher decides), a resize, a
// minimise or restore; and the function keys F2 to F12 pressed while a tool
// window is active.

#include <QObject>

namespace owlet {

class QtUiHost;

class WindowEventFilter : public QObject {
public:
  explicit WindowEventFilter(QtUiHost& host) : host_(host) {}
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QtUiHost& host_;
};

// Installed on the application: key presses reach the focused child first.
class ToolKeyFilter : public QObject {
public:
  explicit ToolKeyFilter(QtUiHost& host) : host_(host) {}
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QtUiHost& host_;
};

}  // namespace owlet
