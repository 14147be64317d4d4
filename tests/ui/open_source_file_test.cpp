#include "ide/open_source_file.h"

#include <gtest/gtest.h>

#include "core/kernel_link.h"
#include "tests/support/test_program.h"

namespace owlet {
namespace {

using testing::TestProgram;

// Labels and patterns alternate between bars. The first test compares the whole string with what
// the dialog was given, so a changed character fails it.
constexpr const char* kFilter =
    "Propeller(.spin)|*.spin|Source(.s;*.src;*.asm)|*.s;*.src;*.asm|All Files|*.*";

TEST(OpenSourceFile, AsksInTheSpinFolderThenOpensThePortAndLoads) {
  TestProgram p;
  p.st().SpinPath = "/home/user/spin/";
  p.ui.fileAnswers.push_back("/home/user/spin/blink.spin");
  OpenSourceFile(p.cx);
  ASSERT_EQ(p.ui.dialogs.size(), 1u);
  EXPECT_EQ(p.ui.dialogs[0], (std::vector<std::string>{"Load Spin File", "/home/user/spin/", kFilter}));
  EXPECT_EQ(p.st().SourcePath, "/home/user/spin/blink.spin");
  EXPECT_EQ(p.ports.requests, (std::vector<int>{6}));
  EXPECT_TRUE(p.st().PortOpen());
  EXPECT_TRUE(p.menu.Checked(MenuId::ComOpenClose));
  ASSERT_FALSE(p.line.Packets().empty());
  EXPECT_EQ(p.line.Packets()[0], "raw 01");  // the load sequence ran on the open port
  const auto& calls = p.components.calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(), "ScanSource /home/user/spin/blink.spin"), calls.end());
}

TEST(OpenSourceFile, OpenPortIsNotOpenedAgain) {
  TestProgram p;
  OpenPort(p.cx);
  // Forgets the request made by OpenPort above, so that whatever is left belongs to
  // OpenSourceFile.
  p.ports.requests.clear();
  p.ui.fileAnswers.push_back("x.spin");
  OpenSourceFile(p.cx);
  EXPECT_TRUE(p.ports.requests.empty());
  // Nothing answers on the port: the COG RAM viewer hides the longs it
  // holds, then the source is scanned.
  ASSERT_GE(p.components.calls.size(), 2u);
  EXPECT_EQ(p.components.calls[0], "RefreshCogViewer");
  EXPECT_EQ(p.components.calls[1], "ScanSource x.spin");
}

TEST(OpenSourceFile, PortThatCannotBeOpenedStillLoads) {
  TestProgram p;
  p.ports.device = nullptr;
  p.ui.fileAnswers.push_back("x.spin");
  OpenSourceFile(p.cx);
  ASSERT_EQ(p.ui.messageBoxes.size(), 1u);
  EXPECT_EQ(p.ui.messageBoxes[0].first, "Error");
  // The scan comes first here: no RefreshCogViewer goes before it as it does with an open port.
  EXPECT_EQ(p.components.calls.front(), "ScanSource x.spin");
}

TEST(OpenSourceFile, CancelClearsTheSourcePathAndLoadsNothing) {
  TestProgram p;
  p.st().SourcePath = "old.spin";
  // No answer was queued, which counts as a cancelled dialog.
  OpenSourceFile(p.cx);
  EXPECT_EQ(p.st().SourcePath, "");
  EXPECT_TRUE(p.ports.requests.empty());
  EXPECT_TRUE(p.components.calls.empty());
  EXPECT_TRUE(p.line.sent.empty());
}

}  // namespace
}  // namespace owlet
