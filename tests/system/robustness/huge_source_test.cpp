// Sources no one writes by hand: a megabyte of random bytes and a hundred
// thousand lines of assembly fragments thrown together. The scanner lists
// them without reading or writing outside the cog's tables.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/load_program.h"
#include "listing/listing_ops.h"
#include "listing/scanner.h"
#include "tests/system/robustness/listing_components.h"
#include "tests/system/robustness/random_bytes.h"
#include "tests/system/robustness/state_checks.h"
#include "tests/support/test_program.h"
#include "text/number_text.h"

namespace owlet::testing {
namespace {

// Every kind of line the scanner treats apart, with the counts that push the
// address counter past the cog's end and below its start.
const char* const kFragments[] = {
    "              org     0",
    "              org     $1F0",
    "entry         long    0[12]",
    "start         mov     dira, mask",
    "              jmp     #start",
    "              ret",
    "label",
    "label2        ' a comment",
    "              long    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16",
    "              word    1, 2, 3, 4, 5, 6, 7",
    "text          byte    \"Hello, world\", 13, 10, 0",
    "              byte    1, 2, 3, 4, 5",
    "buffer        res     100",
    "big           res     $7FFFFFFF",
    "back          res     -50",
    "none          res     count",
    "              res     ",
    "              fit     496",
    "fit",
    "{ a block comment",
    "  } its end",
    "CON",
    "  X = 5",
    "DAT",
    "dat ' not the end of a CON section",
    "; a semicolon comment; with more",
    "              nop     ' <BP>",
    "              add     x, #1 ' <WP> <BP>",
    "\tmov\tx, y",
    "PUB main",
    "",
    "   ",
};

struct Source {
  const char* name;
  std::string (*make)(std::mt19937& rng);
};

std::string RandomMegabyte(std::mt19937& rng) {
  const std::vector<uint8_t> noise = RandomBytes(rng, 1 << 20);
  // An org line first, so that the noise after it is listed.
  return "  org 0\r\n" + std::string(noise.begin(), noise.end());
}

std::string RandomUtf16Megabyte(std::mt19937& rng) {
  const std::vector<uint8_t> noise = RandomBytes(rng, 1 << 20);
  std::string text = "\xFF\xFE";
  for (char c : std::string("  org 0\r\n")) text += {c, '\0'};
  return text + std::string(noise.begin(), noise.end());
}

std::string HundredThousandLines(std::mt19937& rng) {
  std::string text;
  for (int i = 0; i < 100'000; ++i) {
    text += kFragments[RandomInt(rng, 0, static_cast<int>(std::size(kFragments)) - 1)];
    // Mostly CR LF, as the IDE writes; the other terminators now and then.
    const int ending = RandomInt(rng, 0, 9);
    text += ending < 6 ? "\r\n" : ending < 8 ? "\n" : ending < 9 ? "\r" : std::string(1, '\0');
  }
  return text;
}

const Source kSources[] = {
    {"RandomBytes", RandomMegabyte},
    {"RandomUtf16", RandomUtf16Megabyte},
    {"HundredThousandLines", HundredThousandLines},
};

void PrintTo(const Source& source, std::ostream* out) { *out << source.name; }

class HugeSource : public ::testing::TestWithParam<Source> {
protected:
  HugeSource() {
    components.WireListing(cx, components.listing);
    path = (std::filesystem::temp_directory_path() /
            ("owlet-huge-" + std::to_string(::getpid()) + "-" + GetParam().name + ".spin"))
               .string();
    std::ofstream(path, std::ios::binary) << GetParam().make(rng);
    // A cog image with planted breakpoints here and there, so marks are taken
    // from it too.
    for (int a = 0; a < kCogLongs; ++a) {
      p.st().CogImage[a] = a % 7 == 0 ? BREAK_INSTRUCTION : static_cast<uint32_t>(rng());
    }
    p.st().CleanImage = p.st().CogImage;
    p.st().SourcePath = path;
  }
  ~HugeSource() override { std::filesystem::remove(path); }

  // Every address of the listing is a cog address, and every LineMap entry
  // names a row. An address given twice (a negative res count goes back)
  // maps to the last row that has it.
  void ExpectListingWithinTheTables() {
    const DebugState& st = p.st();
    const Listing& listing = components.listing;
    ASSERT_GT(listing.Rows.size(), 1u);
    ExpectStateInRange(st);
    for (int a = 0; a < kCogLongs; ++a) {
      ASSERT_GE(st.LineMap[a], 0);
      ASSERT_LT(static_cast<size_t>(st.LineMap[a]), listing.Rows.size());
    }
    for (size_t r = 0; r < listing.Rows.size(); ++r) {
      const std::string& text = listing.Rows[r].AddrText;
      if (text.empty()) continue;
      ASSERT_EQ(text.size(), 12u) << "row " << r << ": " << text;
      const auto address = static_cast<int32_t>(ParseHex(text.substr(0, 3)));
      ASSERT_LT(address, kCogLongs);
      const auto mapped = static_cast<size_t>(st.LineMap[address]);
      ASSERT_GE(mapped, r) << text;
      ASSERT_EQ(listing.Rows[mapped].AddrText.substr(0, 3), text.substr(0, 3)) << "row " << r;
    }
  }

  TestProgram p;
  ListingComponents components;
  Context cx{p.st(), p.ui, p.clock, p.ports, p.menu, components};
  std::mt19937 rng{4711};
  std::string path;
};

TEST_P(HugeSource, ScanListsTheRowsWithinTheTables) {
  ScanSource(cx, components.listing, path);
  ExpectListingWithinTheTables();
  EXPECT_NE(p.ui.status[1], "File not found: " + path);
  // The listing's operations on what the scan made.
  RefreshCodeColumn(cx, components.listing);
  for (int32_t a : {0, 12, 511}) {
    HighlightPcRow(cx, components.listing, a);
    ClearPcRow(cx, components.listing, a);
  }
}

TEST_P(HugeSource, LoadListsTheRowsWithinTheTables) {
  // A chip that answers the dump and the info request with noise.
  p.line.onWrite = [this](const std::vector<uint8_t>& bytes) {
    if (bytes.size() != 4 || bytes[0] != 0x05) return;
    const char letter = static_cast<char>(bytes[1] & 0x7F);
    if (letter == 'd') p.line.Feed(RandomBytes(rng, 2048), 1000);
    if (letter == 'i') p.line.Feed(RandomBytes(rng, 4), 1000);
  };
  p.st().PortHandle = p.ports.Open(p.st().ComNr);
  LoadProgram(cx);
  ExpectListingWithinTheTables();
  EXPECT_EQ(p.st().CurrentPc, kUserCodeStart);
  // The one box: what the assembler refuses of such a source.
  ASSERT_LE(p.ui.messageBoxes.size(), 1u);
  for (const auto& [title, text] : p.ui.messageBoxes) EXPECT_EQ(text.rfind("The assembler refuses", 0), 0u) << text;
}

INSTANTIATE_TEST_SUITE_P(Sources, HugeSource, ::testing::ValuesIn(kSources),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace owlet::testing
