#include "tests/support/qt_app.h"

namespace owlet::testing {

QApplication& TestApp(bool offscreen) {
  static int argc = 1;
  static char name[] = "owlet-test";
  static char* argv[] = {name, nullptr};
  if (offscreen) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: the widgets of the last test may outlive static objects.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace owlet::testing
