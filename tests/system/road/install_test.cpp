// cmake --install puts the programs, the manual, the examples, the debug
// kernel, the desktop entry and the icon where a desktop finds them, and each installed program
// answers --help, --version and a bad argument as a command-line program must.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/version.h"
#include "tests/support/run_program.h"

namespace owlet {
namespace {

namespace fs = std::filesystem;
using testing::RunProgram;

class InstallTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    prefix_ = fs::temp_directory_path() / ("owlet-install-" + std::to_string(getpid()));
    fs::remove_all(prefix_);
    install_ = RunProgram(CMAKE_COMMAND, "--install '" OWLET_BUILD "' --prefix '" + prefix_.string() + "'");
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(prefix_, ec);
  }
  static fs::path prefix_;
  static testing::ProgramRun install_;
};

fs::path InstallTest::prefix_;
testing::ProgramRun InstallTest::install_;

TEST_F(InstallTest, PutsEveryFileWhereTheDesktopLooks) {
  ASSERT_EQ(install_.exitCode, 0) << install_.out;
  for (const char* file : {"bin/owlet", "bin/owlet-sim", "bin/owlet-listing", "bin/owlet-build", "bin/owlet-load",
                           "share/doc/owlet/OWLET User's Manual.pdf", "share/applications/owlet.desktop",
                           "share/icons/hicolor/scalable/apps/owlet.svg"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix_ / file)) << file;
  }
  EXPECT_GT(fs::file_size(prefix_ / "share/doc/owlet/OWLET User's Manual.pdf"), 0u);
  // The examples (hardware/ with them) and the debug kernel a program
  // carries, file by file.
  for (const auto& [source, installed] : {std::pair{OWLET_EXAMPLES, "share/owlet/examples"},
                                          std::pair{OWLET_KERNEL, "share/owlet/kernel"}}) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
      if (!entry.is_regular_file() || entry.path().filename() == "CMakeLists.txt") continue;
      ++files;
      const fs::path relative = fs::relative(entry.path(), source);
      EXPECT_TRUE(fs::is_regular_file(prefix_ / installed / relative)) << relative;
    }
    EXPECT_GT(files, 1) << source;
  }
}

struct Answer {
  const char* arguments;
  int exitCode;
};

TEST_F(InstallTest, EachProgramAnswersHelpVersionAndABadArgument) {
  ASSERT_EQ(install_.exitCode, 0) << install_.out;
  for (const char* name : {"owlet", "owlet-sim", "owlet-listing", "owlet-build", "owlet-load"}) {
    const std::string program = (prefix_ / "bin" / name).string();
    for (const Answer& answer : {Answer{"--help", 0}, Answer{"--version", 0}, Answer{"--no-such-option", 2},
                                 Answer{"one.spin two.spin", 2}}) {
      const testing::ProgramRun run = RunProgram(program, answer.arguments);
      EXPECT_EQ(run.exitCode, answer.exitCode) << name << " " << answer.arguments << ":\n" << run.out;
      EXPECT_FALSE(run.out.empty()) << name << " " << answer.arguments << " said nothing";
    }
    // The version, the build's name and the licence, as the About panel tells them.
    const std::string version = RunProgram(program, "--version").out;
    EXPECT_EQ(version.rfind(std::string(name) + " " + OWLET_VERSION + " (build " + BuildName() + ")\n", 0), 0u)
        << version;
    EXPECT_NE(version.find("\nLicence GPL-3.0-or-later: "), std::string::npos) << version;
  }
}

}  // namespace
}  // namespace owlet
