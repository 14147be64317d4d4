/*
 * Checks the parser of the program's arguments with tables of argument lists, and then the check
 * of the source file itself. The parser's cases name files that need not exist, as it judges the
 * words alone, while SourceProblem is tried on real entries of a scratch folder.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/scratch_folder.h"

namespace owlet {
namespace {

using Action = OwletArguments::Action;

TEST(OwletCommandLine, TakesNothingOneFileHelpOrVersion) {
  const struct {
    std::vector<std::string> args;
    Action action;
    // Empty when no FILE was given, which still means Run; after "--" even "--help" is taken as a
    // name.
    std::string source;
  } cases[] = {
      {{}, Action::Run, ""},
      {{"blink.spin"}, Action::Run, "blink.spin"},
      {{"/home/user/spin/table.spin"}, Action::Run, "/home/user/spin/table.spin"},
      {{"-"}, Action::Run, "-"},
      {{"--", "-odd.spin"}, Action::Run, "-odd.spin"},
      {{"--", "--help"}, Action::Run, "--help"},
      {{"--help"}, Action::Help, ""},
      {{"--version"}, Action::Version, ""},
  };
  for (const auto& c : cases) {
    const OwletArguments parsed = ParseOwletArguments(c.args);
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(parsed.action, c.action) << parsed.problem;
    EXPECT_EQ(parsed.source, c.source);
  }
}

TEST(OwletCommandLine, RefusesWhatItCannotDoAndSaysWhy) {
  const struct {
    std::vector<std::string> args;
    // Names the word that could not be taken: after --help or --version even a plain file name is
    // one too many.
    std::string problem;
  } cases[] = {
      {{"a.spin", "b.spin"}, "only one FILE may be given ('a.spin' and 'b.spin')"},
      {{"--bogus"}, "unexpected argument '--bogus'"},
      {{"-x"}, "unexpected argument '-x'"},
      {{"a.spin", "--port"}, "unexpected argument '--port'"},
      {{"--help", "a.spin"}, "unexpected argument 'a.spin'"},
      {{"--version", "a.spin"}, "unexpected argument 'a.spin'"},
      {{""}, "an empty FILE name"},
  };
  for (const auto& c : cases) {
    const OwletArguments parsed = ParseOwletArguments(c.args);
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(parsed.action, Action::Refuse);
    EXPECT_EQ(parsed.problem, c.problem);
  }
}

TEST(OwletCommandLine, OpensOnlyAFileThatCanBeRead) {
  testing::ScratchFolder folder;
  const std::filesystem::path file = folder.path() / "blink.spin";
  // The temporary stream closes at the end of the statement, so the file is written before
  // SourceProblem looks at it.
  std::ofstream(file) << "DAT\n";
  // A folder with a source's ending: it exists, so the refusal must come from its kind.
  std::filesystem::create_directory(folder.path() / "sub.spin");
  EXPECT_EQ(SourceProblem(file.string()), "");
  EXPECT_EQ(SourceProblem((folder.path() / "none.spin").string()),
            "no file '" + (folder.path() / "none.spin").string() + "'");
  EXPECT_EQ(SourceProblem((folder.path() / "sub.spin").string()),
            "'" + (folder.path() / "sub.spin").string() + "' is not a file");
}

}  // namespace
}  // namespace owlet
