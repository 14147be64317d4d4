#include "ui/qt/qt_desktop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>

#include "ui/qt/qt_ui_host.h"
#include "ui/qt/viewers/viewer_qt.h"

namespace owlet {

std::string QtDesktop::ClipboardText() {
  return Cp1252OfQString(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

uint64_t QtDesktop::OwletMainWindow() {
  QMainWindow* main = host_.MainWindowWidget();
  return main ? static_cast<uint64_t>(main->winId()) : 0;
}

}  // namespace owlet
