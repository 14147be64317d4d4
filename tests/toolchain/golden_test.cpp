// SPDX-License-Identifier: GPL-3.0-or-later
// The reference compiler's images of the sources in tests/fixtures/toolchain
// (made by scripts/toolchain-golden.sh), made again by OWLET byte for byte:
// a case for each rule learned from the reference compiler, and a few
// hundred random programs. A case that the reference compiler refused
// (top.error) OWLET must refuse too. Where OWLET is known to differ still,
// the case must differ (known_differences.cpp).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/toolchain/known_differences.h"
#include "text/whole_file.h"
#include "toolchain/build/build_image.h"

namespace owlet::toolchain_test {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(OWLET_FIXTURES) / "toolchain";

struct GoldenCase {
  std::string name;  // "rules/NAME", "random/SEED"
  fs::path folder;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

// Every case folder, rules first, random programs by seed.
std::vector<GoldenCase> Cases() {
  std::vector<GoldenCase> cases;
  for (const char* group : {"rules", "random"}) {
    std::vector<fs::path> folders;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(kFixtures / group, ec))
      if (e.is_directory()) folders.push_back(e.path());
    std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
      const std::string x = a.filename().string(), y = b.filename().string();
      return x.size() != y.size() ? x.size() < y.size() : x < y;
    });
    for (const fs::path& f : folders) cases.push_back({std::string(group) + "/" + f.filename().string(), f});
  }
  return cases;
}

std::string Read(const fs::path& path) {
  std::string bytes;
  return ReadWholeFile(path.string(), bytes) == FileRead::Ok ? bytes : std::string();
}

// How two images part: the first offset past the header's checksum and
// addresses (which follow from the rest), and how many bytes differ.
std::string Difference(const std::vector<uint8_t>& oracle, const std::vector<uint8_t>& owlet) {
  size_t first = std::min(oracle.size(), owlet.size()), count = 0;
  for (size_t i = 0; i < std::min(oracle.size(), owlet.size()); ++i) {
    if (oracle[i] == owlet[i]) continue;
    ++count;
    if ((i < 5 || i >= 16) && first == std::min(oracle.size(), owlet.size())) first = i;
  }
  char text[160];
  std::snprintf(text, sizeof text, "first differs at $%04zX, %zu bytes differ (reference %zu bytes, OWLET %zu)", first,
                count, oracle.size(), owlet.size());
  return text;
}

class Golden : public testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, OwletBuildsWhatTheReferenceCompilerBuilt) {
  const GoldenCase& c = GetParam();
  build::BuildRequest request;
  request.source = (c.folder / "top.spin").string();
  const build::BuildResult built = build::BuildImage("golden", request);
  const KnownDifference* known = KnownDifferenceFor(c.name);
  if (fs::exists(c.folder / "top.error")) {
    EXPECT_NE(built.status, 0) << "the reference compiler refused it: " << Read(c.folder / "top.error");
    return;
  }
  const std::string expected = Read(c.folder / "top.binary");
  ASSERT_FALSE(expected.empty()) << "no top.binary in " << c.folder;
  const std::vector<uint8_t> oracle(expected.begin(), expected.end());
  const bool same = built.status == 0 && built.image == oracle;
  if (known) {
    EXPECT_FALSE(same) << c.name << " is built as the reference compiler built it now: take it off the table of "
                       << "known differences (" << known->why << ")";
    return;
  }
  ASSERT_EQ(built.status, 0) << built.error;
  EXPECT_TRUE(same) << Difference(oracle, built.image);
}

std::string CaseName(const testing::TestParamInfo<GoldenCase>& info) {
  std::string name = info.param.name;
  std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, testing::ValuesIn(Cases()), CaseName);

TEST(GoldenTable, EveryKnownDifferenceIsACase) {
  const std::vector<GoldenCase> cases = Cases();
  for (const KnownDifference& known : KnownDifferences())
    EXPECT_TRUE(std::any_of(cases.begin(), cases.end(), [&](const GoldenCase& c) { return c.name == known.name; }))
        << known.name;
}

}  // namespace
}  // namespace owlet::toolchain_test
