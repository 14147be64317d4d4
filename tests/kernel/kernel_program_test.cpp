// The debug kernel in whole Spin programs, as a board runs them: every
// example as a top object that starts the kernel, compiled with OWLET's
// Spin compiler and booted through the ROM's interpreter, and the clocks
// the kernel's start refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/kernel/kernel_board.h"
#include "toolchain/pasm/pasm.h"

namespace owlet::sim::test {
namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The top object a board needs around an example's DAT block.
constexpr const char* kStartsTheKernel = "\nOBJ\n  kernel : \"owlet_kernel\"\n\nPUB main\n  kernel.start(@owlet, 0)\n";

// With one method and one child object, the top object's DAT follows its
// header and three entries.
constexpr uint32_t kTopDatAddress = 0x10 + 12;

TEST(KernelProgram, EveryExampleBuildsAndBootsAsABoardProgram) {
  std::vector<fs::path> examples;
  for (const auto& entry : fs::directory_iterator(OWLET_EXAMPLES))
    if (entry.path().extension() == ".spin") examples.push_back(entry.path());
  std::sort(examples.begin(), examples.end());
  EXPECT_GE(examples.size(), 5u);
  for (const fs::path& path : examples) {
    SCOPED_TRACE(path.filename().string());
    const std::string source = FileText(path);
    KernelBoard k(SpinProgram{source + kStartsTheKernel});
    EXPECT_TRUE(k.ChipRef().CogAt(1).Running()) << "the monitor";
    EXPECT_LE(k.Debugged().Pc(), 7u) << "the debugged cog waits in the stub";
    k.Command('i', 0);
    const Reply info = k.Await(4, 50);
    ASSERT_EQ(info.bytes.size(), 4u);
    const pasm::Program dat = pasm::Assemble(source);
    EXPECT_EQ(LongAt(info.bytes, 0), kTopDatAddress + dat.firstOrgOffset);
    const std::vector<uint32_t> cog = k.Dump();
    ASSERT_EQ(cog.size(), 512u);
    for (uint32_t a = 12; a < 16; ++a) EXPECT_EQ(cog[a], LongAt(dat.image, dat.firstOrgOffset + 4 * a)) << a;
  }
}

// start returns the debugged cog's number plus one, or 0 below the clock
// the serial line needs, and then starts nothing.
TEST(KernelProgram, StartRefusesAClockTooSlowForTheLine) {
  struct Clock {
    const char* con;
    int32_t started;
  };
  const Clock clocks[] = {
      {"_clkmode = xtal1 + pll8x\n  _xinfreq = 5_000_000", 0},   // 40 MHz
      {"_clkmode = xtal1 + pll16x\n  _xinfreq = 3_750_000", 0},  // 60 MHz
      {"_clkmode = xtal1 + pll16x\n  _xinfreq = 4_000_000", 3},  // 64 MHz
      {"_clkmode = xtal1 + pll16x\n  _xinfreq = 5_000_000", 3},  // 80 MHz
  };
  for (const Clock& c : clocks) {
    SCOPED_TRACE(c.con);
    const std::string program = std::string("CON\n  ") + c.con +
                                "\n\nOBJ\n  kernel : \"owlet_kernel\"\n\nPUB main\n"
                                "  long[$7000] := kernel.start(@owlet, 0)\n  repeat\n" +
                                StubbedSource("").substr(std::string("CON\n\n").size());
    KernelBoard k(SpinProgram{program});
    EXPECT_EQ(static_cast<int32_t>(k.ChipRef().HubRef().ReadLong(0x7000)), c.started);
    for (int cog = 1; cog < 8; ++cog) EXPECT_EQ(k.ChipRef().CogAt(cog).Running(), c.started != 0 && cog < 3) << cog;
  }
}

}  // namespace
}  // namespace owlet::sim::test
