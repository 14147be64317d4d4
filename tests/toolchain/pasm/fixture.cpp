/*
 * Loads fixtures byte for byte and picks longs out of assembled images for the tests to compare.
 */
#include "tests/toolchain/pasm/fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace pasm_test {

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(OWLET_FIXTURES) + "/pasm/" + name, std::ios::binary);
  // EXPECT does not stop the test: the caller goes on with an empty string.
  EXPECT_TRUE(in.good()) << "cannot read fixture " << name;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<uint8_t> ReadFixtureBytes(const std::string& name) {
  std::string bytes = ReadFixture(name);
  return {bytes.begin(), bytes.end()};
}

uint32_t LongAt(const std::vector<uint8_t>& image, size_t offset) {
  uint32_t v = 0;
  // Goes from the high byte down; bytes past the end count as 0, so {1, 2} at offset 0 gives
  // 0x0201.
  for (size_t k = 4; k-- > 0;) v = v << 8 | (offset + k < image.size() ? image[offset + k] : 0u);
  return v;
}

}  // namespace pasm_test
