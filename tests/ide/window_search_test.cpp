/*
 * Pins down the two ways of finding a window by its title, and the title reading beneath the
 * first. The search by part is case-sensitive and sees only the first 254 characters; the search
 * for a whole title ignores case. Both go through the windows from the highest down and return 0
 * when nothing fits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ide/ide_bridge.h"
#include "tests/ide/bridge_fixture.h"

namespace owlet {
namespace {

using testing::BridgeTest;
using testing::FakeWindow;

// The pattern "Propeller Tool -" has 16 characters and 238 + 16 = 254, so it just fits. One more x
// in front pushes its hyphen to character 255, where it is cut off and the match fails.
const std::string kPadTo238(238, 'x');  // a pattern of 16 behind it ends at 254

TEST_F(BridgeTest, FindWindowByTitlePartTakesTheFirstMatchInZOrder) {
  struct Case {
    const char* what;
    std::vector<FakeWindow> windows;
    const char* part;
    uint64_t expected;
  };
  const Case cases[] = {
      {"a file name behind the pattern", {{7, "Propeller Tool - demo.spin"}}, "Propeller Tool -", 7},
      {"letter case counts", {{7, "propeller tool - demo.spin"}}, "Propeller Tool -", 0},
      {"the bare name has no hyphen", {{7, "Propeller Tool"}}, "Propeller Tool -", 0},
      {"the pattern inside the title", {{7, "[x] BST - demo.spin"}}, "BST -", 7},
      {"highest of equals wins",
       {{3, "Editor"}, {8, "BST - b.spin"}, {9, "BST - a.spin"}}, "BST -", 8},
      {"windows without titles are passed", {{3, ""}, {4, ""}, {5, "BST - a"}}, "BST -", 5},
      {"a pattern ending at the 254th character",
       {{7, kPadTo238 + "Propeller Tool -"}}, "Propeller Tool -", 7},
      {"a pattern past the 254th character",
       {{7, kPadTo238 + "xPropeller Tool -"}}, "Propeller Tool -", 0},
      {"no windows", {}, "BST -", 0},
  };
  for (const Case& c : cases) {
    desk.windows = c.windows;
    EXPECT_EQ(FindWindowByTitlePart(desk, c.part), c.expected) << c.what;
  }
}

TEST_F(BridgeTest, ReadWindowTitleKeeps254Characters) {
  desk.windows = {{7, std::string(300, 'T')}, {8, "BST - a.spin"}};
  EXPECT_EQ(ReadWindowTitle(desk, 7), std::string(254, 'T'));
  EXPECT_EQ(ReadWindowTitle(desk, 8), "BST - a.spin");
  // A handle that no window has reads as an empty title.
  EXPECT_EQ(ReadWindowTitle(desk, 99), "");
}

TEST_F(BridgeTest, FindWindowByTitleMatchesTheWholeTitleIgnoringCase) {
  desk.windows = {{2, "Propeller Tool - a.spin"}, {3, "PROPELLER TOOL"}, {4, "Propeller Tool"}};
  // Window 2 only begins with the text and is passed over; 3 and 4 both match, and 3 is higher.
  EXPECT_EQ(desk.FindWindowByTitle("Propeller Tool"), 3u);
  EXPECT_EQ(desk.FindWindowByTitle("propeller tool -"), 0u);
  desk.windows = {{2, "Propeller Tool - a.spin"}, {5, "Propeller Tools"}};
  EXPECT_EQ(desk.FindWindowByTitle("Propeller Tool"), 0u);
}

}  // namespace
}  // namespace owlet
