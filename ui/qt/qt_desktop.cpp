#include "ui/qt/qt_desktop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>

#include "ui/qt/qt_ui_host.h"
#include "ui/qt/viewers/viewer_qt.h"

namespace owlet {

std::string QtDesktop::ClipboardText() {
  // Another program's text is asked for on the desktop's own connection (see
  // ClipboardSelectionText); only the program's own copy is Qt's to give.
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard->ownsClipboard()) {
    if (std::optional<std::string> text = ClipboardSelectionText()) return *text;
  }
  return Cp1252OfQString(clipboard->text(QClipboard::Clipboard));
}

uint64_t QtDesktop::OwletMainWindow() {
  QMainWindow* main = host_.MainWindowWidget();
  return main ? static_cast<uint64_t>(main->winId()) : 0;
}

}  // namespace owlet
