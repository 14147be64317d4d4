/*
 * Runs the wait for the IDE's load on a virtual clock, changing the foreground window at a chosen
 * time, and checks when the wait ends and how often it looked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ide/ide_bridge.h"
#include "tests/ide/bridge_fixture.h"

namespace owlet {
namespace {

using testing::BridgeTest;

TEST_F(BridgeTest, WaitForIdeLoadEndsSoonAfterTheForegroundChanges) {
  struct Case {
    const char* what;
    int changeAtMs;  // -1: never
    int endMs;
    int reads;
  };
  // The first read, at 180 ms, sets the window to compare with; the next follow every 80 ms. A
  // change at 300 is seen by the third read, at 340, and 300 ms more give 640. With no change,
  // read 201 comes at 180 + 200 * 80 = 16180, and the same 300 give 16480.
  const Case cases[] = {
      {"never", -1, 16480, 201},
      {"at the first look", 260, 560, 2},
      {"between two looks", 300, 640, 3},
      {"before the foreground is taken", 100, 16480, 201},
      {"at the last look but one", 16100, 16400, 200},
  };
  for (const Case& c : cases) {
    testing::TestProgram fresh;
    testing::TimeLine line{fresh.clock};
    testing::FakeDesktop d{line};
    Context wait_cx{fresh.st(), fresh.ui, fresh.clock, fresh.ports, fresh.menu, fresh.components};
    d.windows = {{5, "Propeller Tool - a.spin"}, {6, "Loading"}};
    d.foreground = 5;
    fresh.clock.OnAdvance([&](int64_t nowUs) {
      if (c.changeAtMs >= 0 && nowUs >= int64_t{c.changeAtMs} * 1000) d.foreground = 6;
    });

    WaitForIdeLoad(wait_cx, d);

    EXPECT_EQ(fresh.clock.SleptMs(), c.endMs) << c.what;
    EXPECT_EQ(static_cast<int>(line.entries.size()), c.reads) << c.what;
    EXPECT_EQ(line.entries.front(), "180 GetForeground") << c.what;
  }
}

}  // namespace
}  // namespace owlet
