// The debug kernel in whole Spin programs, as a board runs them: every
// example as a top object that starts the kernel, compiled with OWLET's
// Spin compiler and booted through the ROM's interpreter, the clocks the
// kernel's start refuses, and the program's own text.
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
                                "  long[$7000] := kernel.start(@owlet, 0)\n  repeat\n\n" + StubDat();
    KernelBoard k(SpinProgram{program});
    EXPECT_EQ(static_cast<int32_t>(k.ChipRef().HubRef().ReadLong(0x7000)), c.started);
    for (int cog = 1; cog < 8; ++cog) EXPECT_EQ(k.ChipRef().CogAt(cog).Running(), c.started != 0 && cog < 3) << cog;
  }
}

// kernel.dec writes a number as the serial objects users know do: a "-"
// before a negative one, no leading zeros, the zeros inside and at the end
// kept, and both ends of the range whole.
TEST(KernelProgram, DecWritesEveryNumberWithItsSignAndAllItsDigits) {
  const char* numbers[] = {"0", "7", "-5", "40", "1_000_000_007", "posx", "negx"};
  std::string program =
      "CON\n  _clkmode = xtal1 + pll16x\n  _xinfreq = 5_000_000\n\n"
      "OBJ\n  kernel : \"owlet_kernel\"\n\nPUB main\n  kernel.start(@owlet, 0)\n";
  for (const char* n : numbers) program += std::string("  kernel.dec(") + n + ")\n  kernel.tx(\" \")\n";
  program += "  repeat\n\n" + StubDat();
  KernelBoard k(SpinProgram{program});
  const Reply plain = k.Collect(200);  // no debugger has spoken: the text comes as plain bytes
  EXPECT_EQ(std::string(plain.bytes.begin(), plain.bytes.end()),
            "0 7 -5 40 1000000007 2147483647 -2147483648 ");
}

// What the kernel sent, taken apart: the text of its text reports and its
// break reports' words, in the order they came.
struct Reports {
  std::string text;
  std::vector<int> breaks;
  size_t other = 0;  // bytes of no text or break report (pin reports)
};

Reports Parse(const std::vector<uint8_t>& bytes) {
  Reports r;
  for (size_t at = 0; at + 4 <= bytes.size();) {
    if (bytes[at] == 0x06 && bytes[at + 1] == 0x54) {
      for (size_t i = at + 2; i < at + 4; ++i)
        if (bytes[i] != 0) r.text += static_cast<char>(bytes[i]);
      at += 4;
    } else if (bytes[at] == 0x06 && bytes[at + 1] == 0x7F) {
      r.breaks.push_back(bytes[at + 2] | bytes[at + 3] << 8);
      at += 4;
    } else {
      const size_t n = bytes[at] == 0x06 && bytes[at + 1] == 0x00 ? 8 : 1;
      r.other += n;
      at += n;
    }
  }
  return r;
}

// The program's text: plain bytes until a debugger speaks, then text reports
// while the code runs and right before each break, the text of each pass
// before the break that ends it.
TEST(KernelProgram, TheProgramsTextComesBeforeEachBreak) {
  KernelBoard k(SpinProgram{FileText(fs::path(OWLET_FIXTURES) / "kernel/print_squares.spin")});
  EXPECT_EQ(k.Collect(20).bytes, (std::vector<uint8_t>{'n', '=', '1', '\r'})) << "plain text: no debugger yet";
  const uint32_t breakpoint = 21;
  const std::vector<uint32_t> cog = k.Dump();
  ASSERT_EQ(cog.size(), 512u);
  const uint32_t replaced = cog[breakpoint];
  k.Command('b', breakpoint);
  k.Command('r', 12);
  std::string text;
  for (int pass = 1; pass <= 4; ++pass) {
    SCOPED_TRACE(pass);
    const Reports r = Parse(k.Collect(30).bytes);
    ASSERT_EQ(r.breaks.size(), 1u);
    EXPECT_EQ(Decode(r.breaks[0]).address, breakpoint + 1);
    text += r.text;
    // On as the debugger goes on from a breakpoint: the replaced long
    // executed in its place, then a run from the next address.
    k.Command('l', replaced & 0xFFFF);
    k.Command('h', replaced >> 16);
    ASSERT_GE(k.Break('e', breakpoint), 0);
    k.Collect(5);  // Spin prints the next number meanwhile; the text waits
    k.Command('r', breakpoint + 1);
  }
  EXPECT_EQ(text, "n=2\rn=3\rn=4\r");
}

// PASM writes the ring itself (the manual's print routine): more text than
// the ring holds goes out while the code runs.
TEST(KernelProgram, TheCogsOwnTextGoesOutWhileTheCodeRuns) {
  KernelBoard k("print_pasm.spin");
  k.Command('r', 12);
  const Reports r = Parse(k.Collect(50).bytes);
  std::string digits;
  for (int i = 0; i < 7; ++i) digits += "9876543210";
  EXPECT_EQ(r.text, digits);
  EXPECT_TRUE(r.breaks.empty());
}

}  // namespace
}  // namespace owlet::sim::test
