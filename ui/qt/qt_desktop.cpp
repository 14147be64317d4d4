#include "ui/qt/qt_desktop.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMainWindow>

#include "ui/qt/qt_ui_host.h"
#include "ui/qt/viewers/viewer_qt.h"

namespace owlet {

std::string QtDesktop::ClipboardText() {
  // Qt asks the clipboard's owner for its text with the last X server time
  // it has seen, and that time only moves on while events are handled. After
  // the fetch's blocking pauses it is older than the moment the IDE took the
  // clipboard on Ctrl+C, so the IDE would refuse the request and the text
  // would come back empty. Handling the window system's pending events first
  // brings the time up to date; user input stays queued, and the program
  // events that come up wait for the end of the fetch like any others.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return Cp1252OfQString(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

uint64_t QtDesktop::OwletMainWindow() {
  QMainWindow* main = host_.MainWindowWidget();
  return main ? static_cast<uint64_t>(main->winId()) : 0;
}

}  // namespace owlet
