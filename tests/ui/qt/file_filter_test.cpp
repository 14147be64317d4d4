/*
 * Checks that QtFileFilter turns label and pattern pairs separated by bars into Qt's form, with
 * patterns parted by spaces and entries by two semicolons.
 */
#include "ui/qt/file_filter.h"

#include <gtest/gtest.h>

namespace owlet {
namespace {

TEST(QtFileFilter, PipeListBecomesQtsForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"Propeller(.spin)|*.spin|Source(.s;*.src;*.asm)|*.s;*.src;*.asm|All Files|*.*",
       "Propeller(.spin) (*.spin);;Source(.s;*.src;*.asm) (*.s *.src *.asm);;All Files (*.*)"},
      {"Text|*.txt", "Text (*.txt)"},
      {"Odd|", ""},  // a label without patterns is left out
      {"", ""},
  };
  for (const auto& [given, expected] : cases) EXPECT_EQ(QtFileFilter(given), expected) << given;
}

}  // namespace
}  // namespace owlet
