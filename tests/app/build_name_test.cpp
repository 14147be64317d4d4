// The build's name is the git description of the sources it was built from,
// so that a --version or an About panel tells which commit a program is.

#include <gtest/gtest.h>

#include "core/version.h"
#include "tests/support/run_program.h"

namespace owlet {
namespace {

TEST(BuildName, IsTheSourcesGitDescription) {
  const testing::ProgramRun described =
      testing::RunProgram("git", "-C '" OWLET_SOURCE_DIR "' describe --tags --always");
  if (described.exitCode != 0 || described.out.empty()) GTEST_SKIP() << "the sources are not in a git repository";
  const std::string commit = described.out.substr(0, described.out.find('\n'));
  const std::string name = BuildName();
  // "-dirty" follows when the sources held changes not committed.
  EXPECT_TRUE(name == commit || name == commit + "-dirty") << name << " for " << commit;
}

}  // namespace
}  // namespace owlet
