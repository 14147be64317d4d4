// The examples a new user starts from: each assembles, and the debugger's
// scanner gives every line the cog address the assembler gives it, so a
// breakpoint set on a row lands on that row's instruction.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/listing_model.h"
#include "listing/scanner.h"
#include "toolchain/pasm/pasm.h"
#include "tests/support/test_program.h"
#include "text/number_text.h"

namespace owlet {
namespace {

// The examples for the virtual Propeller and, in hardware/, whole programs
// for a board.
std::vector<std::filesystem::path> Examples() {
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"", "hardware"}) {
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(OWLET_EXAMPLES) / folder)) {
      if (entry.path().extension() == ".spin") files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Examples, ThereAreSome) { EXPECT_GE(Examples().size(), 7u); }

TEST(Examples, ScannerAndAssemblerAgreeOnEveryAddress) {
  for (const auto& path : Examples()) {
    SCOPED_TRACE(path.filename().string());
    const pasm::Program program = pasm::Assemble(ReadFile(path));
    ASSERT_TRUE(program.ok()) << pasm::FormatErrors(program, path.string());

    std::map<std::string, int> assembled;  // line text -> cog address
    for (const pasm::ListedLine& line : program.lines) {
      if (line.cogAddress >= 0) assembled[line.text] = line.cogAddress;
    }

    testing::TestProgram p;
    Listing listing;
    ScanSource(p.cx, listing, path.string());
    int rows_with_address = 0;
    for (const ListingRow& row : listing.Rows) {
      if (row.AddrText.empty()) continue;
      ++rows_with_address;
      const auto it = assembled.find(row.LineText);
      ASSERT_NE(it, assembled.end()) << "the assembler gives no address to: " << row.LineText;
      EXPECT_EQ(row.AddrText.substr(0, 3), Hex(static_cast<uint32_t>(it->second), 3)) << row.LineText;
    }
    EXPECT_GT(rows_with_address, 4);
    // User code starts at cog address 12, after the kernel's twelve longs.
    EXPECT_NE(p.st().LineMap[12], 0);
  }
}

}  // namespace
}  // namespace owlet
