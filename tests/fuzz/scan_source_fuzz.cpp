// The source scanner on any file: with the port closed and open, the listing
// it makes has a row for every address it maps and an address count inside
// the cog.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/kernel_link.h"
#include "listing/scanner.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_program.h"

using owlet::fuzz::Require;
using namespace owlet;

namespace {

void CheckListing(const DebugState& st, const Listing& listing) {
  Require(st.AddrCount >= 0 && st.AddrCount <= kCogLongs, "the address count lies in the cog");
  for (int32_t row : st.LineMap) {
    Require(row >= 0 && (row == 0 || static_cast<size_t>(row) < listing.Rows.size()),
            "every mapped address names a row of the listing");
  }
  for (const ListingRow& row : listing.Rows) {
    Require(row.AddrText.empty() || row.AddrText.size() == 12, "an address cell is empty or whole");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const testing::ScratchFolder folder;
  const std::string path = folder.File("fuzz.spin");
  testing::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));

  testing::TestProgram p;
  Listing listing;
  ScanSource(p.cx, listing, path);
  CheckListing(p.st(), listing);
  OpenPort(p.cx);
  ScanSource(p.cx, listing, path);
  CheckListing(p.st(), listing);
  return 0;
}
