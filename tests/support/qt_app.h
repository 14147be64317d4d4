#pragma once
// The one QApplication of a test program, on Qt's offscreen platform unless
// the test asks for a real display.

#include <QApplication>

namespace owlet::testing {

QApplication& TestApp(bool offscreen = true);

}  // namespace owlet::testing
