// owlet-listing run as a shell runs it: output, messages and exit codes.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/debug_state.h"

namespace {

// Each test builds an argument list, lets the shell start the real program, and compares the exit
// code and the two captured streams with expected text. Sources and cog images come from the
// fixtures or are written into a directory of the test's own, where the captured output lands as
// well. The expected codes fall into three groups: 0 for a listing, help or version, 1 for an
// input that can't be read, 2 for wrong arguments.
const std::string kFixtures = std::string(OWLET_FIXTURES) + "/listing/";

struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Binary mode keeps the bytes as the tool wrote them. A file that can't be opened gives an empty
// string, not a failure.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The process id and the test's name keep parallel runs apart. Within one test each call returns
// the same directory, so a test may place its inputs here before RunTool uses it; the names out
// and err are taken.
std::filesystem::path TempDir() {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                    ("owlet-listing-tool-" + std::to_string(getpid())) /
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::create_directories(dir);
  return dir;
}

// Arguments are quoted for the shell; none of them holds a quote.
ToolRun RunTool(const std::vector<std::string>& args) {
  const std::filesystem::path dir = TempDir();
  std::string command = std::string("'") + OWLET_LISTING_BIN + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  // A second run in the same test overwrites both files, so RunTool reads them into the result
  // before it returns. Standard input is empty, so the tool can't wait for a terminal.
  command += " >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "' </dev/null";
  const int status = std::system(command.c_str());
  ToolRun run;
  // The status of std::system is encoded, so the exit code has to be extracted; -1 stands for a
  // shell that did not exit normally.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFile(dir / "out");
  run.err = ReadFile(dir / "err");
  return run;
}

// Addresses count longs in hex: the three words at 00F fill six bytes, thus two longs, and msg
// follows at 011. The last res long is 017, which makes AddrCount 24. Rows without code or data
// have no address.
const char* const kExample1Listing =
    "0\t\t0\t0\t0\t        org 0\n"
    "1\t\t0\t0\t0\t' debug kernel\n"
    "2\t000 00000000\t0\t0\t0\tentry   long 0,0,0,0,0,0\n"
    "3\t006 00000000\t0\t0\t0\t        long 0,0,0,0,0,0\n"
    "4\t00C 00000000\t0\t0\t0\tstart   mov dira, #1\n"
    "5\t\t0\t0\t0\tloop\n"
    "6\t00D 00000000\t1\t0\t0\t        xor outa, #1    ' toggle <BP>\n"
    "7\t00E 00000000\t0\t0\t0\t        jmp #loop\n"
    "8\t\t0\t0\t0\t{ a block\n"
    "9\t\t0\t0\t0\t  comment }\n"
    "10\t00F 00000000\t0\t0\t0\ttable   word 1,2,3\n"
    "11\t011 00000000\t0\t0\t0\tmsg     byte \"Hello\",0\n"
    "12\t013 00000000\t0\t0\t0\tcount   res 4\n"
    "13\t017 00000000\t0\t0\t0\tx       res 1\n"
    "14\t\t0\t0\t0\t        fit 496\n"
    "AddrCount\t24\n"
    "Title\tOWLET - example1.spin\n"
    "Status\tCOM not activ - no data received\n";

TEST(ListingTool, PrintsTheRowsOfASource) {
  for (const char* file : {"example1.spin", "example1_utf16.spin"}) {
    const ToolRun run = RunTool({kFixtures + file});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    std::string expected = kExample1Listing;
    if (std::string(file) != "example1.spin") {
      // 13 is the length of "example1.spin", which occurs only in the title line; the rows must be
      // the same for both encodings.
      expected.replace(expected.find("example1.spin"), 13, file);
    }
    EXPECT_EQ(run.out, expected) << file;
  }
}

TEST(ListingTool, ShowsTheWarningAndTheWatchpoint) {
  const std::filesystem::path source = TempDir() / "warn.spin";
  // The temporary stream closes at the end of this statement, so the source is complete on disk
  // before the tool starts.
  std::ofstream(source, std::ios::binary) << "org 0\r\nbuf res 2\r\n  jmp #0 ' <WP>\r\n";
  const ToolRun run = RunTool({source.string()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out,
            "0\t\t0\t0\t0\torg 0\n"
            "1\t000 00000000\t0\t0\t1\tbuf res 2\n"
            "2\t002 00000000\t1\t1\t0\t  jmp #0 ' <WP>\n"
            "AddrCount\t3\n"
            "Title\tOWLET - warn.spin\n"
            "Status\t'res' section must be at end to correspond with Assembler assignement!\n");
}

TEST(ListingTool, TakesTheCogImageFromAFile) {
  const std::filesystem::path image = TempDir() / "cog.bin";
  {
    std::ofstream file(image, std::ios::binary);
    for (uint32_t a = 0; a < 512; ++a) {
      // Each long carries its own address in its low bits, so a row showing the wrong long is
      // noticed. Address 13 is 00D, the row marked <BP>, and holds the break instruction instead.
      const uint32_t v = a == 13 ? owlet::BREAK_INSTRUCTION : 0xA0000000u + a;
      // Low byte first: 0xA000000C is written as 0C 00 00 A0.
      for (int i = 0; i < 4; ++i) file.put(static_cast<char>(v >> (8 * i)));
    }
  }
  const ToolRun run = RunTool({"--image", image.string(), kFixtures + "example1.spin"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("\n4\t00C A000000C\t0\t0\t0\tstart   mov dira, #1\n"), std::string::npos);
  EXPECT_NE(run.out.find("\n6\t00D 5CFC1200\t1\t0\t0\t"), std::string::npos);
  // The table covers two longs, but its row shows only the first.
  EXPECT_NE(run.out.find("\n10\t00F A000000F\t0\t"), std::string::npos);
}

TEST(ListingTool, ReportsFilesItCannotRead) {
  const ToolRun missing = RunTool({"/nonexistent/owlet/blink.spin"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "File not found: /nonexistent/owlet/blink.spin\n");

  const std::filesystem::path shortImage = TempDir() / "short.bin";
  // Four bytes, where a whole cog image has 512 longs of 4 bytes, or 2048.
  std::ofstream(shortImage, std::ios::binary) << "1234";
  const ToolRun badImage = RunTool({"--image", shortImage.string(), kFixtures + "example1.spin"});
  EXPECT_EQ(badImage.exitCode, 1);
  EXPECT_NE(badImage.err.find("2048 bytes"), std::string::npos);

  const ToolRun noImage = RunTool({"--image", "/nonexistent/cog.bin", kFixtures + "example1.spin"});
  EXPECT_EQ(noImage.exitCode, 1);
  EXPECT_NE(noImage.err.find("/nonexistent/cog.bin"), std::string::npos);

  // An input without end is read only so far.
  const ToolRun endless = RunTool({"/dev/zero"});
  EXPECT_EQ(endless.exitCode, 1);
  EXPECT_EQ(endless.out, "");
  EXPECT_EQ(endless.err, "File too large: /dev/zero\n");
}

TEST(ListingTool, RefusesBadUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"--image"}, {"--bogus", "a.spin"}, {"a.spin", "b.spin"}, {"--image", "cog.bin"},
  };
  for (const auto& args : cases) {
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.exitCode, 2) << args.size();
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("usage: owlet-listing [--image FILE] SOURCE\n"), std::string::npos);
  }
}

TEST(ListingTool, AnswersHelpAndVersion) {
  const ToolRun help = RunTool({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(help.out.rfind("usage: owlet-listing [--image FILE] SOURCE\n", 0), 0u);
  const ToolRun version = RunTool({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind(std::string("owlet-listing ") + OWLET_VERSION + " (build ", 0), 0u) << version.out;
  EXPECT_NE(version.out.find("GPL-3.0-or-later"), std::string::npos) << version.out;
}

}  // namespace
