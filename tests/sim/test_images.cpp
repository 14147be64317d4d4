#include "tests/sim/test_images.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "sim/image/launcher_image.h"
#include "sim/pasm/pasm.h"

namespace owlet::sim::test {

std::vector<uint8_t> BootFixture(const std::string& name) {
  std::ifstream in(std::string(OWLET_FIXTURES) + "/boot/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "no fixture " << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> LauncherImage(const std::vector<uint8_t>& dat, uint32_t clockHz, uint8_t clockMode) {
  SpinMethod launch;
  launch.PushZero().PushDatAddress(0).PushZero().CogInit().Return();
  return OneMethodImage(dat, launch, clockHz, clockMode);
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

}  // namespace owlet::sim::test
