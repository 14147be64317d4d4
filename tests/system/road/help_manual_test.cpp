// The programs' --help texts and the user's manual tell the same options:
// every option a --help lists is described in the manual's chapter on that
// program, and the program accepts every option that chapter names.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support/run_program.h"

namespace owlet {
namespace {

using testing::RunProgram;

// The options a text names: words that start with one or two dashes after
// a blank, a bracket, a bar or a backtick (so "pseudo-terminal" is none).
std::set<std::string> Options(const std::string& text) {
  static const std::regex option(R"((?:^|[\s`\[(|,])(--?[a-z][a-z0-9-]*))");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it) {
    found.insert((*it)[1]);
  }
  return found;
}

// The chapter of the manual whose heading starts with heading, up to the
// next chapter; a section ("### ...") up to the next section or chapter.
std::string Chapter(const std::string& heading) {
  const bool section = heading.rfind("### ", 0) == 0;
  std::ifstream manual(OWLET_MANUAL);
  std::string line, text;
  bool inside = false;
  while (std::getline(manual, line)) {
    const bool chapterHeading = line.rfind("## ", 0) == 0;
    if (chapterHeading || (section && line.rfind("### ", 0) == 0)) inside = line.rfind(heading, 0) == 0;
    if (inside) text += line + "\n";
  }
  return text;
}

// A chapter's text without the code spans that show another program's
// command line ("`owlet-sim --dump-cog`" in the chapter on owlet-listing).
std::string OwnText(const std::string& chapter, const std::string& name) {
  static const std::regex command("`(owlet(?:-sim|-listing|-build|-load)?)(?: [^`]*)?`");
  std::string own;
  auto from = chapter.cbegin();
  for (auto it = std::sregex_iterator(chapter.begin(), chapter.end(), command); it != std::sregex_iterator(); ++it) {
    if ((*it)[1] == name) continue;
    own.append(from, (*it)[0].first);
    from = (*it)[0].second;
  }
  return own.append(from, chapter.cend());
}

struct Program {
  const char* name;
  const char* path;
  const char* chapter;   // the heading of its chapter in the manual
  const char* rejected;  // what it says of an option it does not know
};

const Program kPrograms[] = {
    {"owlet", OWLET_PROGRAM, "## 1. The programs", "unexpected argument"},
    {"owlet-sim", OWLET_SIM, "## 18. owlet-sim, owlet-build and owlet-load reference", "unknown option"},
    {"owlet-build", OWLET_BUILD, "### owlet-build: the toolchain", "unknown option"},
    {"owlet-load", OWLET_LOAD, "### owlet-load: the loader", "unknown option"},
    {"owlet-listing", OWLET_LISTING, "## 19. owlet-listing reference", "unknown option"},
};

TEST(HelpAndManual, EveryOptionOfAHelpTextIsInTheManual) {
  for (const Program& program : kPrograms) {
    const std::string chapter = Chapter(program.chapter);
    ASSERT_FALSE(chapter.empty()) << "no chapter " << program.chapter;
    const std::set<std::string> described = Options(chapter);
    const testing::ProgramRun help = RunProgram(program.path, "--help");
    ASSERT_EQ(help.exitCode, 0) << program.path;
    const std::set<std::string> listed = Options(help.out);
    EXPECT_TRUE(listed.count("--help") && listed.count("--version")) << program.path << ":\n" << help.out;
    for (const std::string& option : listed) {
      EXPECT_TRUE(described.count(option)) << program.path << " --help lists " << option
                                           << ", which " << program.chapter << " does not describe";
    }
  }
}

// A program's chapter without the sections in it that are another
// program's (owlet-build's and owlet-load's in owlet-sim's chapter).
std::string OwnChapter(const Program& program) {
  std::string text = Chapter(program.chapter);
  for (const Program& other : kPrograms) {
    if (&other == &program || std::string(other.chapter).rfind("### ", 0) != 0) continue;
    const std::string section = Chapter(other.chapter);
    const size_t at = section.empty() ? std::string::npos : text.find(section);
    if (at != std::string::npos) text.erase(at, section.size());
  }
  return text;
}

TEST(HelpAndManual, TheManualNamesNoOptionAProgramRejects) {
  for (const Program& program : kPrograms) {
    const std::set<std::string> described = Options(OwnText(OwnChapter(program), program.name));
    EXPECT_FALSE(described.empty()) << program.chapter;
    for (const std::string& option : described) {
      // Alone, an option may lack its value or its SOURCE; it must not be
      // unknown.
      const testing::ProgramRun run = RunProgram(program.path, option);
      EXPECT_EQ(run.out.find(program.rejected), std::string::npos)
          << program.chapter << " names " << option << ", which " << program.path << " rejects:\n"
          << run.out;
    }
  }
}

// The check itself: an option the program does not know is caught.
TEST(HelpAndManual, AnUnknownOptionIsSeenAsRejected) {
  for (const Program& program : kPrograms) {
    const testing::ProgramRun run = RunProgram(program.path, "--no-such-option");
    EXPECT_EQ(run.exitCode, 2) << program.path;
    EXPECT_NE(run.out.find(program.rejected), std::string::npos) << program.path << ":\n" << run.out;
  }
}

}  // namespace
}  // namespace owlet
