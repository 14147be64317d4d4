/*
 * Builds the byte images that simulator tests boot, either read from a fixture or assembled and
 * wrapped in a minimal Spin program. The wrapper holds one object whose single method starts a cog
 * on the assembled DAT and returns. Text passes through the assembler, may have its baud constant
 * patched, and only then gets its header and checksum. Problems with fixtures are reported through
 * EXPECT, so the test fails but the helper still returns.
 */
#include "tests/sim/test_images.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "core/byte_order.h"
#include "sim/image/program_image.h"
#include "sim/pasm/pasm.h"

namespace owlet::sim::test {

namespace {

// push 0 (the cog), push @entry (pbase + 8), push 0 (PAR), COGINIT, RETURN;
// padded to a long.
const uint8_t kLaunchBytecode[] = {0x35, 0xC7, 0x08, 0x35, 0x2C, 0x32, 0x00, 0x00};
constexpr uint16_t kObjectHeaderBytes = 4;
// Header and one method entry place the DAT at pbase + 8, the address the launch bytecode pushes,
// so these sizes and that bytecode must change together.
constexpr uint16_t kMethodEntryBytes = 4;

void PutWord(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

std::vector<uint8_t> BootFixture(const std::string& name) {
  std::ifstream in(std::string(OWLET_FIXTURES) + "/boot/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "no fixture " << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> LauncherImage(const std::vector<uint8_t>& dat, uint32_t clockHz, uint8_t clockMode) {
  std::vector<uint8_t> padded = dat;
  // Rounds up to whole longs, 5 bytes becoming 8, so that the bytecode behind the DAT starts on a
  // long.
  padded.resize((dat.size() + 3) / 4 * 4, 0);
  const auto datBytes = static_cast<uint16_t>(padded.size());
  const auto objectBytes =
      static_cast<uint16_t>(kObjectHeaderBytes + kMethodEntryBytes + datBytes + sizeof kLaunchBytecode);

  ImageHeader h;
  h.clockHz = clockHz;
  h.clockMode = clockMode;
  h.pbase = kProgramBase;
  // With 8 bytes of DAT the object takes 4 + 4 + 8 + 8 = 24, so vbase is pbase + 24 and pcurr
  // pbase + 16.
  h.vbase = static_cast<uint16_t>(kProgramBase + objectBytes);
  h.dbase = static_cast<uint16_t>(h.vbase + kStackFrameBytes);
  h.pcurr = static_cast<uint16_t>(kProgramBase + kObjectHeaderBytes + kMethodEntryBytes + datBytes);
  h.dcurr = static_cast<uint16_t>(h.dbase + 4);

  std::vector<uint8_t> image(h.vbase, 0);
  WriteImageHeader(h, image);
  PutWord(image, kProgramBase, objectBytes);
  image[kProgramBase + 2] = 2;  // one method (the count is methods + 1), no child objects
  PutWord(image, kProgramBase + kObjectHeaderBytes, static_cast<uint16_t>(h.pcurr - kProgramBase));
  std::copy(padded.begin(), padded.end(), image.begin() + kProgramBase + kObjectHeaderBytes + kMethodEntryBytes);
  std::copy(std::begin(kLaunchBytecode), std::end(kLaunchBytecode), image.begin() + h.pcurr);
  // Sealing comes last because a byte changed afterwards would no longer match the checksum.
  SealChecksum(image);
  return image;
}

std::vector<uint8_t> AssembledDat(const std::string& fixture) {
  std::ifstream in(std::string(OWLET_FIXTURES) + "/board/" + fixture, std::ios::binary);
  EXPECT_TRUE(in) << fixture;
  std::stringstream text;
  text << in.rdbuf();
  pasm::Program program = pasm::Assemble(text.str());
  EXPECT_TRUE(program.ok()) << pasm::FormatErrors(program, fixture);
  return program.image;
}

std::vector<uint8_t> EchoImage(uint32_t baud) {
  std::vector<uint8_t> dat = AssembledDat("echo.spin");
  // The long "bitticks", 80_000_000 / 115_200, is the one long of that value.
  const uint32_t fixtureTicks = 80'000'000 / 115'200;
  // Whole clock ticks per bit, rounded down: 9600 baud gives 8333 where the fixture has 694. A
  // baud of zero is not allowed.
  const uint32_t ticks = 80'000'000 / baud;
  int found = 0;
  for (size_t at = 0; at + 4 <= dat.size(); at += 4) {
    if (LittleEndianLong(&dat[at]) != fixtureTicks) continue;
    for (int i = 0; i < 4; ++i) dat[at + i] = static_cast<uint8_t>(ticks >> (8 * i));
    ++found;
  }
  EXPECT_EQ(found, 1);
  return LauncherImage(dat);
}

}  // namespace owlet::sim::test
