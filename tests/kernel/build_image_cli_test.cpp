// owlet-sim --build-image as a user runs it: the image it writes of a DAT
// source and of a Spin program, the mistakes it refuses, and the image
// served on COM6 with the real kernel answering through a pseudo-terminal.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/posix/posix_serial_port.h"
#include "toolchain/kernel_image/debug_image.h"
#include "toolchain/image/program_image.h"
#include "toolchain/spin/spin.h"
#include "tests/support/tool_program.h"

namespace owlet::sim {
namespace {

namespace fs = std::filesystem;

const std::string kExamples = OWLET_EXAMPLES;

// Binary mode hands the bytes on as they stand in the file. A file that cannot be opened gives an
// empty string and no failure of its own.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<uint8_t> BuiltInProcess(const std::string& source) {
  std::string error;
  return image::BuildDebugImage(pasm::Assemble(ReadText(source)), 0x7000, error).value_or(std::vector<uint8_t>{});
}

class BuildImage : public OwletSimProgram {};

TEST_F(BuildImage, WritesTheBinaryOrTheEepromByTheOutputsName) {
  const std::string source = kExamples + "/blink.spin";
  ASSERT_EQ(Run({"--build-image", "--par", "$7000", "-o", Path("blink.binary"), source}), 0) << Output();
  const std::vector<uint8_t> binary = ReadFile(Path("blink.binary"));
  EXPECT_EQ(binary, BuiltInProcess(source));
  std::string error;
  EXPECT_TRUE(image::CheckProgramImage(binary, image::ImageKind::kBinary, error)) << error;

  ASSERT_EQ(Run({"--build-image", "--par", "$7000", "-o", Path("blink.eeprom"), source}), 0) << Output();
  const std::vector<uint8_t> eeprom = ReadFile(Path("blink.eeprom"));
  ASSERT_EQ(eeprom.size(), 32768u);
  EXPECT_TRUE(std::equal(binary.begin(), binary.end(), eeprom.begin()));
  EXPECT_TRUE(image::CheckProgramImage(eeprom, image::ImageKind::kEeprom, error)) << error;
  EXPECT_TRUE(Output().empty()) << Output();
}

TEST_F(BuildImage, RefusesWhatItCannotBuild) {
  { std::ofstream(Path("bare.spin")) << "DAT\n  org 0\nloop jmp #loop\n"; }
  { std::ofstream(Path("bad.spin")) << "DAT\n  org 0\n  frobnicate 1\n"; }
  { std::ofstream(Path("typo.spin")) << "PUB main | x\n  x := y\n"; }
  struct Refusal {
    std::vector<std::string> args;
    int exitCode;
    const char* says;
  };
  const Refusal refusals[] = {
      {{"--build-image", kExamples + "/blink.spin"}, 2, "needs -o OUT"},
      {{"--build-image", "-o", Path("x.bin"), kExamples + "/blink.spin"}, 2, ".binary or an .eeprom"},
      {{"--build-image", "--list", "-o", Path("x.binary"), kExamples + "/blink.spin"}, 2, "--build-image"},
      {{"--build-image", "-o", Path("x.binary"), Path("bare.spin")}, 1, "bare.spin does not begin"},
      {{"--build-image", "-o", Path("x.binary"), Path("bad.spin")}, 1, "bad.spin:3:"},
      {{"--build-image", "-o", Path("x.binary"), Path("missing.spin")}, 1, "missing.spin"},
      {{"--build-image", "-o", Path("x.binary"), kExamples + "/hardware/feed_squares.spin"}, 1,
       "feed_squares.spin:15: cannot find object \"owlet_kernel\""},
      {{"--build-image", "-o", Path("x.binary"), Path("typo.spin")}, 1, "typo.spin:2: undefined symbol 'y'"},
      {{"--lib", OWLET_KERNEL, kExamples + "/blink.spin"}, 2, "--lib goes with --build-image"},
      {{"--build-image", "--par", "4", "-o", Path("x.binary"), Path("typo.spin")}, 2,
       "--par goes with a DAT source; typo.spin is a Spin program"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.says);
    EXPECT_EQ(Run(r.args), r.exitCode);
    EXPECT_NE(Output().find(r.says), std::string::npos) << Output();
    // The rows that name a valid output share x.binary, so a refusal has to leave no file behind,
    // whether it comes from the arguments or only after the source was read.
    EXPECT_FALSE(fs::exists(Path("x.binary")));
  }
}

// A source with Spin methods is a program: compiled with the objects it
// names, found beside it or in a --lib folder.
TEST_F(BuildImage, CompilesASpinProgramWithTheObjectsItNames) {
  const std::string source = kExamples + "/hardware/feed_squares.spin";
  ASSERT_EQ(Run({"--build-image", "--lib", OWLET_KERNEL, "-o", Path("feed.binary"), source}), 0) << Output();
  const std::vector<uint8_t> binary = ReadFile(Path("feed.binary"));
  const spin::ObjectFinder kernel = [](const std::string& name, const std::string&, spin::SourceFile& file,
                                       std::string&) {
    file = {name, name, ReadText(std::string(OWLET_KERNEL) + "/" + name + ".spin")};
    return true;
  };
  const spin::Compiled compiled = spin::CompileProgram({source, "feed_squares.spin", ReadText(source)}, kernel);
  ASSERT_TRUE(compiled.ok()) << front::FormatDiagnostics(compiled.errors);
  EXPECT_EQ(binary, compiled.binary);
  std::string error;
  EXPECT_TRUE(image::CheckProgramImage(binary, image::ImageKind::kBinary, error)) << error;
  EXPECT_TRUE(Output().empty()) << Output();

  // The object beside the source, as a user keeps a copy of it.
  fs::copy_file(source, Path("feed.spin"));
  fs::copy_file(std::string(OWLET_KERNEL) + "/owlet_kernel.spin", Path("owlet_kernel.spin"));
  ASSERT_EQ(Run({"--build-image", "-o", Path("beside.binary"), Path("feed.spin")}), 0) << Output();
  EXPECT_EQ(ReadFile(Path("beside.binary")), binary);
}

// A program with the debug kernel at a clock its start refuses is built,
// with a note that says why no debugger will hear from it; without the
// kernel, or fast enough, no note.
TEST_F(BuildImage, NotesAKernelThatItsClockWillNotStart) {
  const std::string body = "\nOBJ\n  kernel : \"owlet_kernel\"\n\nPUB main\n  kernel.start(@code, 0)\n\nDAT\ncode long 0\n";
  struct Program {
    const char* clock;
    bool kernel;
    bool noted;
  };
  const Program programs[] = {
      {"_clkmode = xtal1 + pll8x\n  _xinfreq = 5_000_000", true, true},    // 40 MHz
      {"_clkmode = rcfast", true, true},                                     // about 12 MHz
      {"_clkmode = xtal1 + pll16x\n  _xinfreq = 5_000_000", true, false},  // 80 MHz
      {"_clkmode = xtal1 + pll8x\n  _xinfreq = 5_000_000", false, false},
  };
  for (const Program& p : programs) {
    SCOPED_TRACE(std::string(p.clock) + (p.kernel ? " with the kernel" : " alone"));
    {
      std::ofstream out(Path("slow.spin"));
      out << "CON\n  " << p.clock << "\n" << (p.kernel ? body : "\nPUB main\n  repeat\n");
    }
    ASSERT_EQ(Run({"--build-image", "--lib", OWLET_KERNEL, "-o", Path("slow.binary"), Path("slow.spin")}), 0)
        << Output();
    EXPECT_TRUE(fs::exists(Path("slow.binary")));
    EXPECT_EQ(Output().find("slow.spin runs at ") != std::string::npos &&
                  Output().find("the debug kernel's start returns 0 below 64000000 Hz") != std::string::npos,
              p.noted)
        << Output();
  }
}

// The program's own text on standard output with --run: a Spin program's
// through the real kernel (plain bytes, as no debugger has spoken), the
// cog's own through the stand-in.
TEST_F(BuildImage, RunWritesTheProgramsTextToStandardOutput) {
  const std::string fixtures = std::string(OWLET_FIXTURES) + "/kernel/";
  ASSERT_EQ(Run({"--build-image", "--lib", OWLET_KERNEL, "-o", Path("squares.binary"), fixtures + "print_squares.spin"}),
            0)
      << Output();
  ASSERT_EQ(Run({"--run", "80000000", Path("squares.binary")}), 0) << Output();
  EXPECT_EQ(Stdout(), "n=1\r") << "the cog waits for a debugger, Spin for the cog";
  ASSERT_EQ(Run({"--run", "8000000", fixtures + "print_pasm.spin"}), 0) << Output();
  std::string digits;
  for (int i = 0; i < 7; ++i) digits += "9876543210";
  EXPECT_EQ(Stdout(), digits) << "more than the ring holds";
}

// The image served: the real kernel answers over the pseudo-terminal as the
// debugger asks, within its pauses.
TEST_F(BuildImage, TheImageServedOnComSixAnswersAsTheKernel) {
  ASSERT_EQ(Run({"--build-image", "-o", Path("table.binary"), kExamples + "/table.spin"}), 0) << Output();
  pid_ = Start({"--quick-start", Path("table.binary")});
  ASSERT_TRUE(AwaitOutput("listening on COM6"));
  auto port = PosixSerialPort::Open(Path("COM6"));
  ASSERT_NE(port, nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the program starts its cogs
  EXPECT_EQ(Ask(*port, 'i', 0, 4), (std::vector<uint8_t>{0x18, 0, 0, 0}));
  const std::vector<uint8_t> cog = Ask(*port, 'd', 0, 2048);
  ASSERT_EQ(cog.size(), 2048u);
  EXPECT_EQ(LongAt(cog, 0), 0x08BC0608u);   // the stub
  EXPECT_EQ(LongAt(cog, 12), 0xA0FC3600u);  // mov index, #0
}

}  // namespace
}  // namespace owlet::sim
