/*
 * Builds program images from fixture files: AssembledDat turns a source into a DAT block,
 * LauncherImage wraps such a block in an object that starts it, and EchoImage patches the block in
 * between. The checks are EXPECTs, so a failure marks the test but the function still returns.
 */
#include "tests/support/test_images.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "p8x32a/byte_order.h"
#include "toolchain/image/launcher_image.h"
#include "toolchain/pasm/pasm.h"

namespace owlet::sim::test {

std::vector<uint8_t> BootFixture(const std::string& name) {
  std::ifstream in(std::string(OWLET_FIXTURES) + "/boot/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "no fixture " << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> LauncherImage(const std::vector<uint8_t>& dat, uint32_t clockHz, uint8_t clockMode) {
  image::SpinMethod launch;
  launch.PushZero().PushDatAddress(0).PushZero().CogInit().Return();
  return image::OneMethodImage(dat, launch, clockHz, clockMode);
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
  // Whole clock ticks per bit, rounded down: 57,600 baud gives 1388, stored below as 6C 05 00 00,
  // low byte first. baud must not be 0.
  const uint32_t ticks = 80'000'000 / baud;
  int found = 0;
  for (size_t at = 0; at + 4 <= dat.size(); at += 4) {
    if (p8x32a::LittleEndianLong(&dat[at]) != fixtureTicks) continue;
    for (int i = 0; i < 4; ++i) dat[at + i] = static_cast<uint8_t>(ticks >> (8 * i));
    ++found;
  }
  // Exactly one match shows that the bit time, and no other long of equal value, was replaced.
  EXPECT_EQ(found, 1);
  return LauncherImage(dat);
}

}  // namespace owlet::sim::test
