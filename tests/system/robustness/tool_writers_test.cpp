// The files owlet-build and owlet-sim write: never over one of their inputs
// (a link to it included), and never half: on a full disk the file they
// would have replaced stays as it was, nothing is left beside it, the exit
// status says it failed and the message says why.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/tool_program.h"

namespace owlet::testing {
namespace {

namespace fs = std::filesystem;

const std::string kBlink = std::string(OWLET_EXAMPLES) + "/blink.spin";

// The helpers are public because the prepare functions in the case table are not members: they
// reach the fixture only through a ToolWriters&.
class ToolWriters : public sim::ToolProgram {
protected:
  ToolWriters() : ToolProgram(OWLET_BUILD_BINARY) {}

public:
  // Runs owlet-build ("build") or owlet-sim ("sim") in the folder.
  int RunTool(const std::string& tool, const std::vector<std::string>& args) {
    // Any name but "build" runs owlet-sim, a misspelt one included.
    return RunProgram(tool == "build" ? OWLET_BUILD_BINARY : OWLET_SIM_BINARY, args);
  }
  // The stream is a temporary, so the file is flushed and closed before Make returns and a tool
  // started next reads all of it. A file already there is overwritten.
  void Make(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  std::string Text(const std::string& name) const { return FileText(name); }
  // Only the names directly in the folder, not those in subfolders. A set, because a directory is
  // listed in no fixed order and two snapshots must compare equal.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
    return names;
  }
  std::string At(const std::string& name) const { return Path(name); }
};

// One run whose output would land on a file it reads. input can differ from the name after -o:
// where that is a link, input names the file behind it. prepare is a plain function pointer, so
// its lambda can capture nothing.
struct OverInput {
  const char* name;
  void (*prepare)(ToolWriters&);
  std::string tool;
  std::vector<std::string> args;  // relative to the folder the tool runs in
  const char* input;              // the file the output would replace
};

void PrintTo(const OverInput& c, std::ostream* out) { *out << c.name; }

class OutputOverInput : public ToolWriters, public ::testing::WithParamInterface<OverInput> {};

// copy_file throws if the name is already taken, so a case can put each source in place only once.
void Source(ToolWriters& t, const std::string& name) { fs::copy_file(kBlink, t.At(name)); }
// Builds the image with owlet-build itself. ASSERT_EQ needs a function returning void, and a
// failure returns only from here, not from the test that called it.
void Image(ToolWriters& t, const std::string& name) { ASSERT_EQ(t.RunTool("build", {"-o", name, kBlink}), 0); }

const OverInput kOverInputs[] = {
    {"AssembleOnlyOverItsSource", [](ToolWriters& t) { Source(t, "s.spin"); }, "sim",
     {"--assemble-only", "-o", "s.spin", "s.spin"}, "s.spin"},
    {"BuildOverItsSource", [](ToolWriters& t) { Source(t, "s.dat"); }, "build", {"-o", "s.dat", "s.dat"}, "s.dat"},
    {"BuildImageThroughASymbolicLink",
     [](ToolWriters& t) {
       Source(t, "s2.spin");
       // The target of a symbolic link is resolved from the folder the link lies in, so the bare
       // name is enough there. A hard link needs the full path for both names.
       fs::create_symlink("s2.spin", t.At("s2.binary"));
     },
     "sim", {"--build-image", "-o", "s2.binary", "s2.spin"}, "s2.spin"},
    {"BuildImageThroughAHardLink",
     [](ToolWriters& t) {
       Source(t, "s2.spin");
       fs::create_hard_link(t.At("s2.spin"), t.At("s2.binary"));
     },
     "build", {"-o", "s2.binary", "s2.spin"}, "s2.spin"},
    {"BuildOverAnObjectOfTheProgram",
     [](ToolWriters& t) {
       // child.spin is not on the command line. The build reads it only because top.spin names it
       // as an object, so comparing the output with the arguments alone would miss it.
       t.Make("top.spin", "OBJ\n  c : \"child\"\nPUB main\n  c.go\n");
       t.Make("child.spin", "PUB go\n");
       fs::create_symlink("child.spin", t.At("out.binary"));
     },
     "build", {"-o", "out.binary", "top.spin"}, "child.spin"},
    {"DumpHubOverTheImage", [](ToolWriters& t) { Image(t, "d.binary"); }, "sim",
     {"--run", "100", "--dump-hub", "d.binary", "d.binary"}, "d.binary"},
    {"DumpCogOverTheSerialIn",
     [](ToolWriters& t) {
       Image(t, "d.binary");
       t.Make("in.bin", "abc");
     },
     "sim", {"--run", "100", "--serial-in", "in.bin", "--dump-cog", "in.bin", "d.binary"}, "in.bin"},
    {"VcdOverTheSource", [](ToolWriters& t) { Source(t, "v.spin"); }, "sim",
     {"--run", "100", "--vcd", "v.spin", "v.spin"}, "v.spin"},
    {"DumpHubOverTheEeprom",
     [](ToolWriters& t) {
       Image(t, "d.binary");
       // This first run has to leave e.eeprom behind: the test reads it before the second run and
       // stops if it is empty.
       ASSERT_EQ(t.RunTool("sim", {"--run", "1", "--eeprom", "e.eeprom", "d.binary"}), 0);
     },
     "sim", {"--run", "100", "--eeprom", "e.eeprom", "--dump-hub", "e.eeprom", "d.binary"}, "e.eeprom"},
    {"EepromOverTheImage", [](ToolWriters& t) { Image(t, "d.eeprom"); }, "sim",
     {"--run", "100", "--eeprom", "d.eeprom", "d.eeprom"}, "d.eeprom"},
};

TEST_P(OutputOverInput, IsRefusedAndTheInputKept) {
  const OverInput& c = GetParam();
  c.prepare(*this);
  const std::string before = Text(c.input);
  // An empty input would equal one the tool had emptied, and the last comparison would prove
  // nothing.
  ASSERT_FALSE(before.empty());

  EXPECT_EQ(RunTool(c.tool, c.args), 1);
  EXPECT_NE(Stderr().find(" is the same file as "), std::string::npos) << Stderr();
  // Read under the input's own name: a write through either kind of link shows up here.
  EXPECT_EQ(Text(c.input), before);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Writers, OutputOverInput, ::testing::ValuesIn(kOverInputs),
                         [](const auto& param) { return std::string(param.param.name); });

struct FullDiskCase {
  const char* name;
  std::string tool;
  std::vector<std::string> args;
  const char* target;
  const char* old;  // what the target held before, or nullptr for none
};

void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.name; }

class DiskFullForTheTool : public ToolWriters, public ::testing::WithParamInterface<FullDiskCase> {};

// A DAT image of 1,648 bytes, larger than the room the disk has.
constexpr char kBigSource[] = "DAT\n  org 0\n  long 0[12]\n  long 0[400]\n";
// In bytes. It must stay below what each case writes, or the write succeeds and nothing is tested.
// big.spin assembles to 12 + 400 longs of 4 bytes, 1,648 in all, so its write breaks off partway.
constexpr rlim_t kRoom = 512;

const FullDiskCase kFullDisk[] = {
    {"BuildImage", "build", {"-o", "old.binary", kBlink}, "old.binary", "the old image"},
    {"BuildImageAlias", "sim", {"--build-image", "-o", "old.eeprom", kBlink}, "old.eeprom", "the old image"},
    {"AssembleOnly", "sim", {"--assemble-only", "-o", "big.dat", "big.spin"}, "big.dat", "the old image"},
    {"DumpHub", "sim", {"--run", "1000", "--dump-hub", "hub.bin", kBlink}, "hub.bin", nullptr},
    {"DumpCog", "sim", {"--run", "1000", "--dump-cog", "cog.bin", kBlink}, "cog.bin", "the old dump"},
    {"Vcd", "sim", {"--run", "1000", "--vcd", "pins.vcd", kBlink}, "pins.vcd", "the old dump"},
};

TEST_P(DiskFullForTheTool, FailsSayingWhyAndLeavesTheOldFileAndNothingBeside) {
  const FullDiskCase& c = GetParam();
  Make("big.spin", kBigSource);
  if (c.old) Make(c.target, c.old);
  // Taken after the files are made and before the tool runs. For DumpHub it holds big.spin alone,
  // so a hub.bin cut short at 512 bytes would count as new.
  const std::set<std::string> before = Names();
  LimitFileSize(kRoom);

  EXPECT_EQ(RunTool(c.tool, c.args), 1);
  // "File too large" is the system's text for a write past the file size limit; a device that is
  // full gives "No space left on device", as in the last test.
  EXPECT_NE(Stderr().find(std::string("cannot write ") + c.target + ": File too large"), std::string::npos)
      << Stderr();
  std::set<std::string> after = Names();
  // The run's own output files may or may not have been there before. Adding them to both sets
  // takes them out of the comparison.
  after.insert({"out.txt", "err.txt"});
  std::set<std::string> expected = before;
  expected.insert({"out.txt", "err.txt"});
  EXPECT_EQ(after, expected) << "nothing new is left in the folder";
  // The names alone would not show a target that was cut short or overwritten, so its contents are
  // compared too. With nullptr there was no old file to compare.
  if (c.old) {
    EXPECT_EQ(Text(c.target), c.old);
  }
}

INSTANTIATE_TEST_SUITE_P(Writers, DiskFullForTheTool, ::testing::ValuesIn(kFullDisk),
                         [](const auto& param) { return std::string(param.param.name); });

// A device that is always full: what cannot be written is an error, said
// with its reason; a link to it stays a link.
TEST_F(ToolWriters, WritingToAFullDeviceFailsWithTheReason) {
  // /dev/full is a Linux device that opens normally and fails every write, so the error appears
  // only when data is written out.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  EXPECT_EQ(RunTool("sim", {"--assemble-only", "-o", "/dev/full", kBlink}), 1);
  EXPECT_NE(Stderr().find("cannot write /dev/full: No space left on device"), std::string::npos) << Stderr();

  fs::create_symlink("/dev/full", Path("full.dat"));
  EXPECT_EQ(RunTool("build", {"-o", "full.dat", kBlink}), 1);
  EXPECT_NE(Stderr().find("cannot write full.dat: No space left on device"), std::string::npos) << Stderr();
  // is_symlink looks at the link itself. A tool that renamed a finished file over full.dat would
  // have left a regular file here.
  EXPECT_TRUE(fs::is_symlink(Path("full.dat")));

  // Standard output on the full device: the listing, and what the chip sends.
  fs::remove(Path("out.txt"));
  // The runs above left an out.txt, and create_symlink fails on a name that exists, hence the
  // removal first. Standard output then goes through the link to the full device.
  fs::create_symlink("/dev/full", Path("out.txt"));
  EXPECT_EQ(RunTool("build", {"--list", kBlink}), 1);
  EXPECT_NE(Stderr().find("cannot write the listing to standard output: No space left on device"), std::string::npos)
      << Stderr();
  // The run must last until the program has sent something on P30: without output no write could
  // fail.
  EXPECT_EQ(RunTool("sim", {"--run", "60000000", std::string(OWLET_FIXTURES) + "/boot/hello.binary"}), 1);
  EXPECT_NE(Stderr().find("cannot write what P30 sent to standard output: No space left on device"),
            std::string::npos)
      << Stderr();
}

}  // namespace
}  // namespace owlet::testing
