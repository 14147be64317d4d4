// The widgets need the test program's application object before the first
// test: the tests run on Qt's offscreen platform, so no display is needed and
// every run paints the same pixels.

#include <gtest/gtest.h>

#include "tests/support/qt_app.h"

namespace {

class QtApplication : public ::testing::Environment {
public:
  void SetUp() override { owlet::testing::TestApp(); }
};

[[maybe_unused]] ::testing::Environment* const kQtApplication =
    ::testing::AddGlobalTestEnvironment(new QtApplication);

}  // namespace
