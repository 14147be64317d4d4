// Each reference source must assemble to the DAT image the reference Spin
// compiler made for it.

#include <gtest/gtest.h>

#include "toolchain/pasm/pasm.h"
#include "tests/toolchain/pasm/fixture.h"

namespace owlet::pasm {
namespace {

// The name is the stem of both the .spin source and its .dat image. firstOrgOffset counts bytes
// into the image, so 0x4C is 76 bytes, or 19 longs.
struct Golden {
  const char* name;
  uint32_t firstOrgOffset;
  int64_t clockHz;
};

class GoldenTest : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenTest, AssemblesToTheReferenceImage) {
  const Golden& g = GetParam();
  Program program = Assemble(pasm_test::ReadFixture(std::string(g.name) + ".spin"));
  EXPECT_EQ(FormatErrors(program, g.name), "");
  std::vector<uint8_t> expected = pasm_test::ReadFixtureBytes(std::string(g.name) + ".dat");
  // An unreadable reference comes back empty; stopping here keeps an empty image from matching it.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(program.image, expected);
  EXPECT_EQ(program.firstOrgOffset, g.firstOrgOffset);
  EXPECT_EQ(program.clockHz, g.clockHz);
}

// The fixture name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Reference, GoldenTest,
                         ::testing::Values(Golden{"conditions", 0, 0}, Golden{"data", 0x4C, 0},
                                           Golden{"expressions", 0, 0},
                                           Golden{"instructions", 0, 80'000'000},
                                           Golden{"labels", 0, 80'000'000}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace owlet::pasm
