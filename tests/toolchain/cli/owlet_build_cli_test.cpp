// owlet-build as a user runs it: it writes what owlet-sim's building
// options write (the same code behind both), refuses a bad command line
// with exit code 2 and a source it cannot build with exit code 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/tool_program.h"

namespace owlet::build {
namespace {

namespace fs = std::filesystem;

const std::string kExamples = OWLET_EXAMPLES;

// Run() starts the program named here; RunProgram() takes the path of another one, which is how
// the tests reach owlet-sim from the same fixture.
class OwletBuild : public sim::ToolProgram {
protected:
  OwletBuild() : ToolProgram(OWLET_BUILD_BINARY) {}
};

const std::string kSim = OWLET_SIM_BINARY;

// Both command lines must name the same output, and in build it must stand just before the source,
// since the test takes the name from that place.
struct SameAsSim {
  const char* what;
  std::vector<std::string> build;  // owlet-build's arguments, OUT where the output goes
  std::vector<std::string> sim;    // owlet-sim's
};

// Each case is built by both programs into files of their own, build-OUT.* and sim-OUT.*, which
// must then hold the same bytes.
TEST_F(OwletBuild, WritesWhatOwletSimsAliasesWrite) {
  const std::string blink = kExamples + "/blink.spin";
  const std::string feed = kExamples + "/hardware/feed_squares.spin";
  const SameAsSim cases[] = {
      {"a DAT source's image", {"--par", "$7000", "-o", "OUT.binary", blink},
       {"--build-image", "--par", "$7000", "-o", "OUT.binary", blink}},
      {"its EEPROM image", {"-o", "OUT.eeprom", blink}, {"--build-image", "-o", "OUT.eeprom", blink}},
      {"a Spin program", {"--lib", OWLET_KERNEL, "-o", "OUT.binary", feed},
       {"--build-image", "--lib", OWLET_KERNEL, "-o", "OUT.binary", feed}},
      {"the DAT alone", {"-o", "OUT.dat", blink}, {"--assemble-only", "-o", "OUT.dat", blink}},
  };
  for (const SameAsSim& c : cases) {
    SCOPED_TRACE(c.what);
    // Takes the arguments by value, so the table keeps its placeholders for the second program.
    // With the prefix "build-", OUT.eeprom becomes build-OUT.eeprom in the test's folder; the
    // ending stays, because it chooses what kind of file is written.
    auto place = [this](std::vector<std::string> args, const std::string& prefix) {
      for (std::string& a : args)
        if (a.starts_with("OUT")) a = Path(prefix + a);
      return args;
    };
    ASSERT_EQ(Run(place(c.build, "build-")), 0) << Output();
    ASSERT_EQ(RunProgram(kSim, place(c.sim, "sim-")), 0) << Output();
    // The last argument is the source and the one before it the output: of the five in the first
    // case, index 3 is OUT.binary.
    const std::string name = c.build[c.build.size() - 2];
    const std::vector<uint8_t> built = ReadFile(Path("build-" + name));
    // Two empty results would also be equal, so one of them has to hold something.
    EXPECT_FALSE(built.empty());
    EXPECT_EQ(built, ReadFile(Path("sim-" + name)));
  }
  ASSERT_EQ(RunProgram(kSim, {"--list", blink}), 0) << Output();
  // Kept as a copy, because after the next run Stdout() gives that run's output.
  const std::string simListing = Stdout();
  ASSERT_EQ(Run({"--list", blink}), 0) << Output();
  // Makes sure that there is a listing at all, as two empty ones would match.
  EXPECT_NE(Stdout().find("jmp"), std::string::npos) << Stdout();
  EXPECT_EQ(Stdout(), simListing);
}

// bad.spin has its unknown instruction on the third line, which is why the messages for it begin
// with bad.spin:3:. Code 2 goes to what the arguments alone show to be wrong, code 1 to what shows
// only when the source is read.
TEST_F(OwletBuild, RefusesABadCommandLineAndASourceItCannotBuild) {
  { std::ofstream(Path("bad.spin")) << "DAT\n  org 0\n  frobnicate 1\n"; }
  const std::string blink = kExamples + "/blink.spin";
  struct Refusal {
    std::vector<std::string> args;
    int exitCode;
    const char* says;
  };
  // The value $7000 for --par is accepted in the test above; $10000 is one more than 16 bits can
  // hold.
  const Refusal refusals[] = {
      {{blink}, 2, "no -o OUT given"},
      {{"-o", Path("x.bin"), blink}, 2, "a .binary, an .eeprom or a .dat"},
      {{"--list", "-o", Path("x.binary"), blink}, 2, "--list prints the listing"},
      {{"-o", Path("x.binary")}, 2, "no SOURCE given"},
      {{"-o", Path("x.binary"), blink, blink}, 2, "only one SOURCE"},
      {{"--frobnicate", "-o", Path("x.binary"), blink}, 2, "unknown option: --frobnicate"},
      {{"--lib", OWLET_KERNEL, "-o", Path("x.dat"), blink}, 2, "--lib goes with a .binary"},
      {{"--par", "$10000", "-o", Path("x.binary"), blink}, 2, "--par: not a number in range"},
      {{"-o", Path("x.binary"), Path("missing.spin")}, 1, "owlet-build: cannot read"},
      {{"-o", Path("x.binary"), Path("bad.spin")}, 1, "bad.spin:3:"},
      {{"-o", Path("x.dat"), Path("bad.spin")}, 1, "bad.spin:3:"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.says);
    EXPECT_EQ(Run(r.args), r.exitCode);
    EXPECT_NE(Output().find(r.says), std::string::npos) << Output();
    // Looked for after every refusal, so a file left behind fails the case that made it, and the
    // later ones too.
    EXPECT_FALSE(fs::exists(Path("x.binary")));
    EXPECT_FALSE(fs::exists(Path("x.dat")));
  }
}

// A file the DAT includes is read as the source is: an output over it is
// refused and the file kept, for a Spin program and a DAT source alike.
TEST_F(OwletBuild, RefusesToWriteOverAFileTheDatIncludes) {
  // The second name is both the file the source includes and the output asked for. The source
  // names it without a folder, and it is found beside s.spin.
  const std::pair<const char*, const char*> cases[] = {
      {"PUB main\nDAT\n  byte 1\n  file \"d.binary\"\n", "d.binary"},
      {"DAT\n  byte 1\n  file \"d.dat\"\n", "d.dat"},
      {"PUB main\nDAT\n  byte 1\n  file \"d.dat\"\n", "d.dat"},
  };
  for (const auto& [source, data] : cases) {
    SCOPED_TRACE(source);
    { std::ofstream(Path("s.spin")) << source; }
    { std::ofstream(Path(data)) << "hello"; }
    // The command line is well formed, and the clash shows only in the source's text, so the exit
    // code is 1 and not 2.
    EXPECT_EQ(Run({"-o", Path(data), Path("s.spin")}), 1);
    EXPECT_NE(Output().find(" is the same file as " + Path(data)), std::string::npos) << Output();
    // The five bytes must survive: opening the output for writing before the clash is found would
    // already have emptied the file.
    EXPECT_EQ(ReadFile(Path(data)), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
  }
}

TEST_F(OwletBuild, HelpAndVersion) {
  ASSERT_EQ(Run({"--help"}), 0);
  EXPECT_NE(Stdout().find("Usage: owlet-build"), std::string::npos) << Stdout();
  EXPECT_NE(Stdout().find("NAME.eeprom"), std::string::npos) << Stdout();
  ASSERT_EQ(Run({"--version"}), 0);
  EXPECT_NE(Stdout().find("owlet-build"), std::string::npos) << Stdout();
  EXPECT_NE(Stdout().find("GPL-3.0-or-later"), std::string::npos) << Stdout();

  // The help of owlet-sim has to say that its building options are aliases.
  ASSERT_EQ(RunProgram(kSim, {"--help"}), 0);
  EXPECT_NE(Stdout().find("aliases for this release"), std::string::npos) << Stdout();
}

}  // namespace
}  // namespace owlet::build
