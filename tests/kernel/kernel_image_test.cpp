// Program images with the debug kernel, made without a Spin compiler: laid
// out as the reference compiler lays out its launchers, refused with a
// reason where no good image can be made, and booted by the ROM on the
// whole chip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/board/board.h"
#include "toolchain/image/clock_mode.h"
#include "toolchain/kernel_image/debug_image.h"
#include "toolchain/image/image_header.h"
#include "toolchain/image/launcher_image.h"
#include "toolchain/image/program_image.h"
#include "tests/kernel/kernel_board.h"

namespace owlet::sim::test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string FileText(const fs::path& path) {
  const std::vector<uint8_t> bytes = FileBytes(path);
  return {bytes.begin(), bytes.end()};
}

uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The reference compiler's launchers, read with the header code the image
// builder writes with: the layout the builder follows is theirs.
TEST(KernelImage, GoldenLaunchersHaveTheLayoutTheBuilderMakes) {
  struct Golden {
    const char* file;
    uint32_t clockHz;
    uint8_t clockMode;
    uint16_t varBytes;
    uint32_t firstDatLong;
  };
  const Golden goldens[] = {
      {"launch1.binary", 80'000'000, 0x6F, 0, 0x5C7C0000},   // jmp #entry
      {"launch2.binary", 80'000'000, 0x6F, 16, 0xA0FFEC01},  // mov dira, #1
      {"launch3.binary", 12'000'000, 0x00, 0, 0x08BC09F0},   // rdlong x, par
  };
  for (const Golden& g : goldens) {
    SCOPED_TRACE(g.file);
    const std::vector<uint8_t> image = FileBytes(fs::path(OWLET_FIXTURES) / "boot" / g.file);
    std::string error;
    ASSERT_TRUE(image::CheckProgramImage(image, image::ImageKind::kBinary, error)) << error;
    const image::ImageHeader h = image::ReadImageHeader(image);
    EXPECT_EQ(h.clockHz, g.clockHz);
    EXPECT_EQ(h.clockMode, g.clockMode);
    EXPECT_EQ(h.pbase, 0x0010);
    EXPECT_EQ(WordAt(image, h.pbase), h.vbase - h.pbase) << "the object's size";
    EXPECT_EQ(image[h.pbase + 2], 2) << "one method";
    EXPECT_EQ(image[h.pbase + 3], 0) << "no child object";
    EXPECT_EQ(h.pbase + WordAt(image, h.pbase + 4), h.pcurr) << "the method's code";
    EXPECT_EQ(WordAt(image, h.pbase + 6), 0) << "its locals beyond RESULT";
    EXPECT_EQ(LongAt(image, image::kDatHubAddress), g.firstDatLong) << "the DAT block";
    EXPECT_EQ(h.dbase, h.vbase + g.varBytes + 8);
    EXPECT_EQ(h.dcurr, h.dbase + 4);
    EXPECT_EQ(image.size(), h.vbase);
  }
  image::SpinMethod launch;
  launch.PushZero().PushDatAddress(0).PushZero().CogInit().Return();
  const std::vector<uint8_t> dat = {0x00, 0x00, 0x7C, 0x5C};
  EXPECT_EQ(image::OneMethodImage(dat, launch, 80'000'000, 0x6F), FileBytes(fs::path(OWLET_FIXTURES) / "boot/launch1.binary"));
}

TEST(KernelImage, ClockModeBytesAreTheClkRegister) {
  const std::pair<int64_t, int> modes[] = {
      {0x001, 0x00},          // rcfast
      {0x002, 0x01},          // rcslow
      {0x004, 0x22},          // xinput
      {0x008, 0x2A},          // xtal1
      {0x010, 0x32},          // xtal2
      {0x020, 0x3A},          // xtal3
      {0x008 | 0x040, 0x6B},  // xtal1 + pll1x
      {0x008 | 0x400, 0x6F},  // xtal1 + pll16x
      {0x004 | 0x100, 0x65},  // xinput + pll4x
      {0x020 | 0x200, 0x7E},  // xtal3 + pll8x
      {0x000, -1},            // no source
      {0x001 | 0x400, -1},    // rcfast + pll16x
      {0x008 | 0x010, -1},    // xtal1 + xtal2
      {0x008 | 0x040 | 0x080, -1},
      {0x008 | 0x800, -1},
  };
  for (const auto& [setting, byte] : modes) {
    const std::optional<uint8_t> got = image::ClockModeByte(setting);
    EXPECT_EQ(got ? int{*got} : -1, byte) << "setting " << setting;
  }
}

pasm::Program Assembled(const std::string& text) {
  pasm::Program program = pasm::Assemble(text);
  EXPECT_TRUE(program.ok()) << pasm::FormatErrors(program, "source") << text;
  return program;
}

TEST(KernelImage, RefusesWhatNoChipCouldRun) {
  struct Refusal {
    const char* what;
    std::string source;
    const char* reason;
  };
  const Refusal refusals[] = {
      {"no stub", "DAT\n org 0\n long 0[12]\nloop jmp #loop\n", "debug kernel's twelve longs"},
      {"a stub changed", [] {
         std::string s = StubbedSource("");
         s.replace(s.find("#511"), 4, "#100");
         return s;
       }(), "debug kernel's twelve longs"},
      {"two clock sources", StubbedSource("_clkmode = xtal1 + xtal2\n_xinfreq = 5_000_000"), "_clkmode"},
      {"no frequency", StubbedSource("_clkmode = xtal1 + pll16x"), "frequency"},
      {"a frequency alone", StubbedSource("_clkfreq = 80_000_000"), "without _clkmode"},
      {"too slow a clock", StubbedSource("_clkmode = rcfast"), "at least 64000000 Hz"},
      {"too large", StubbedSource("", "loop jmp #loop\n long 0[8000]\n"), "does not fit"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    std::string error;
    EXPECT_FALSE(image::BuildDebugImage(Assembled(r.source), 0, error));
    EXPECT_NE(error.find(r.reason), std::string::npos) << error;
  }
}

// A memory op's offset: one byte below $80, else two, high first, bit 7 set.
std::vector<uint8_t> Offset(uint32_t offset) {
  if (offset < 0x80) return {static_cast<uint8_t>(offset)};
  return {static_cast<uint8_t>(0x80 | offset >> 8), static_cast<uint8_t>(offset)};
}

// Where the monitor's code begins in the kernel's DAT block: after its
// parameters and its buffers.
const uint32_t kMonitorOffset = pasm::Assemble(FileText(fs::path(OWLET_KERNEL) / "owlet_kernel.spin")).firstOrgOffset;

// The header's clock is the source's, or 80 MHz from a 5 MHz crystal; the
// DAT block begins at $18 with the source's; the kernel's parameters after
// it hold the code's address and PAR; the method is coginit(0, @monitor,
// @parameters), its offsets one byte or two.
TEST(KernelImage, HeaderLauncherAndParameters) {
  struct Case {
    std::string con;
    std::string code;
    uint32_t hz;
    uint8_t mode;
  };
  const std::string loop = "loop jmp #loop\n";
  const Case cases[] = {
      {"", loop, 80'000'000, 0x6F},
      {"_clkmode = xtal1 + pll8x\n_xinfreq = 10_000_000", loop, 80'000'000, 0x6E},
      {"_clkmode = xtal2 + pll16x\n_xinfreq = 6_250_000", loop, 100'000'000, 0x77},
      {"_clkmode = xinput + pll4x\n_clkfreq = 72_000_000", loop, 72'000'000, 0x65},
      {"", loop + " long 0[40]\n", 80'000'000, 0x6F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.con + " " + c.code);
    const pasm::Program source = Assembled(StubbedSource(c.con, c.code));
    std::string error;
    const std::optional<std::vector<uint8_t>> image = image::BuildDebugImage(source, 0x7F00, error);
    ASSERT_TRUE(image) << error;
    ASSERT_TRUE(image::CheckProgramImage(*image, image::ImageKind::kBinary, error)) << error;
    const image::ImageHeader h = image::ReadImageHeader(*image);
    EXPECT_EQ(h.clockHz, c.hz);
    EXPECT_EQ(h.clockMode, c.mode);
    EXPECT_TRUE(std::equal(source.image.begin(), source.image.end(), image->begin() + image::kDatHubAddress));
    const size_t parameters = image::kDatHubAddress + (source.image.size() + 3) / 4 * 4;
    EXPECT_EQ(LongAt(*image, parameters), image::kDatHubAddress);
    EXPECT_EQ(LongAt(*image, parameters + 4), 0x7F00u);
    std::vector<uint8_t> method = {0x35, 0xC7};
    for (uint8_t b : Offset(static_cast<uint32_t>(parameters) + kMonitorOffset - h.pbase)) method.push_back(b);
    method.push_back(0xC7);
    for (uint8_t b : Offset(static_cast<uint32_t>(parameters) - h.pbase)) method.push_back(b);
    method.insert(method.end(), {0x2C, 0x32});
    EXPECT_EQ(std::vector<uint8_t>(image->begin() + h.pcurr, image->begin() + h.pcurr + method.size()), method);
  }
}

std::vector<fs::path> ExampleSources() {
  std::vector<fs::path> files;
  for (const char* folder : {"", "hardware"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(OWLET_EXAMPLES) / folder))
      if (entry.path().extension() == ".spin") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Every example, as a .binary and as an .eeprom: the booter accepts it, the
// ROM's interpreter runs the launcher, the monitor takes cog 0 and starts
// the code in cog 1, waiting in the stub for the debugger.
TEST(KernelImage, ExamplesBootOnTheWholeChip) {
  const std::vector<fs::path> examples = ExampleSources();
  EXPECT_GE(examples.size(), 7u);
  for (const fs::path& path : examples) {
    const pasm::Program source = Assembled(FileText(path));
    std::string error;
    const std::optional<std::vector<uint8_t>> binary = image::BuildDebugImage(source, 0, error);
    ASSERT_TRUE(binary) << path << ": " << error;
    for (image::ImageKind kind : {image::ImageKind::kBinary, image::ImageKind::kEeprom}) {
      SCOPED_TRACE(path.filename().string() + (kind == image::ImageKind::kEeprom ? ".eeprom" : ".binary"));
      const std::vector<uint8_t> bytes = kind == image::ImageKind::kEeprom ? image::DownloadedHubRam(*binary) : *binary;
      std::optional<image::ProgramImage> image = image::CheckProgramImage(bytes, kind, error);
      ASSERT_TRUE(image) << error;
      Chip chip;
      Board board(chip, *image, {});
      board.RunFor(static_cast<uint64_t>(chip.ClockHz() / 500));  // 2 ms
      EXPECT_TRUE(chip.CogAt(0).Running());
      EXPECT_TRUE(chip.CogAt(1).Running());
      EXPECT_LE(chip.CogAt(1).Pc(), 7u) << "in the stub";
      for (int other = 2; other < 8; ++other) EXPECT_FALSE(chip.CogAt(other).Running()) << other;
      const uint8_t info[] = {0x05, 'i' | 0x80, 0, 0};
      board.Receive(info, 4);
      board.RunFor(static_cast<uint64_t>(chip.ClockHz() / 50));  // 20 ms
      uint8_t reply[8] = {};
      ASSERT_EQ(board.Take(reply, 8), 4);
      EXPECT_EQ(LongAt(std::vector<uint8_t>(reply, reply + 4), 0), 0x18u + source.firstOrgOffset);
    }
  }
}

}  // namespace
}  // namespace owlet::sim::test
