// SPDX-License-Identifier: GPL-3.0-or-later
// The random programs kept as golden cases are what the generator writes
// for their seeds, whichever compiler built it: a seed names one program.
// A change to the generator that breaks this makes the cases again
// (scripts/toolchain-golden.sh), so the seeds the sweep reports stay the
// programs the cases hold.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/toolchain/random_spin/random_spin_program.h"
#include "text/whole_file.h"

namespace owlet::random_spin {
namespace {

namespace fs = std::filesystem;

TEST(RandomSpin, TheKeptProgramsAreTheGeneratorsForTheirSeeds) {
  const fs::path kept = fs::path(OWLET_FIXTURES) / "toolchain" / "random";
  int programs = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(kept)) {
    const uint64_t seed = std::stoull(e.path().filename().string());
    std::map<std::string, std::string> stored;
    for (const fs::directory_entry& f : fs::directory_iterator(e.path())) {
      const std::string name = f.path().filename().string();
      if (name == "top.binary") continue;  // the reference compiler's image
      ASSERT_EQ(ReadWholeFile(f.path().string(), stored[name]), FileRead::Ok) << f.path();
    }
    std::map<std::string, std::string> written;
    for (const ProgramFile& file : RandomSpinProgram(seed)) written[file.name] = file.bytes;
    for (const auto& [name, bytes] : written)
      EXPECT_TRUE(stored.count(name) && stored[name] == bytes) << "seed " << seed << ": " << name << " is another";
    EXPECT_EQ(written.size(), stored.size()) << "seed " << seed << ": other files";
    ++programs;
  }
  EXPECT_GE(programs, 100);
}

}  // namespace
}  // namespace owlet::random_spin
