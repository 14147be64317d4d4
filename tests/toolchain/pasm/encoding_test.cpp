// Source files as the Propeller Tool saves them: UTF-16 (which it writes for
// any file with a character beyond ASCII), UTF-8 with a byte-order mark, and
// single-byte text, with any kind of line end.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "toolchain/front/charmap.h"
#include "toolchain/pasm/pasm.h"
#include "tests/toolchain/pasm/fixture.h"

namespace owlet::pasm {
namespace {

std::string Utf16(std::u16string_view text, bool bigEndian = false) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : text) {
    char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return bytes;
}

std::string Utf8(std::u8string_view text) {
  return "\xEF\xBB\xBF" + std::string(text.begin(), text.end());
}

// ASCII text widened to UTF-16 unit by unit.
std::u16string Widen(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

std::string WithLineEnds(const std::string& text, const std::string& end) {
  std::string out;
  for (char c : text) out += c == '\n' ? end : std::string(1, c);
  return out;
}

// The fixture's table, one slot a row: "index<TAB>byte" in hexadecimal.
std::vector<int> CharmapFixture() {
  std::vector<int> table(2048, 0xFF);
  std::istringstream in(pasm_test::ReadFixture("utf16-charmap.tsv"));
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.starts_with("index")) continue;
    size_t tab = line.find('\t');
    table.at(std::stoul(line.substr(0, tab), nullptr, 16)) = static_cast<int>(std::stoul(line.substr(tab + 1), nullptr, 16));
    ++rows;
  }
  EXPECT_EQ(rows, 250);
  return table;
}

// Units below U+0800 fall into their own slot, so they read the table as it is.
TEST(CharacterMap, EverySlotGivesTheTablesByte) {
  std::vector<int> table = CharmapFixture();
  for (char16_t unit = 0; unit < 0x800; ++unit) ASSERT_EQ(front::FontByte(unit), table[unit]) << std::hex << int{unit};
}

TEST(CharacterMap, CharactersFoldIntoTheirSlots) {
  struct Case {
    char16_t unit;
    uint8_t byte;
  };
  const Case cases[] = {
      {u'A', 'A'},  {u'\t', 0x09}, {0x0000, 0xFF}, {0x0007, 0xFF}, {u'é', 0xE9}, {u'π', 0x11},
      {u'Ω', 0x13}, {u'€', 0xA4},  {u'™', 0x0F},   {u'←', 0x02},   {u'√', 0x15}, {u'─', 0x90},
      {u'Ж', 0xFF}, {u'¤', 0xFF},  {0x30AC, 0xAC}, {0x10AC, 0xAC}, {0xFEFF, 0xFF},
      {0xD83D, '='},  // the high half of U+1F600 lands on slot $03D
      {0xDE00, 0xFF},
  };
  for (const Case& c : cases) EXPECT_EQ(front::FontByte(c.unit), c.byte) << std::hex << int(c.unit);
}

struct Twin {
  const char* name;
  std::string (*make)(const std::string& original);
};

const Twin kTwins[] = {
    {"utf16le", [](const std::string& s) { return Utf16(Widen(s)); }},
    {"utf16be", [](const std::string& s) { return Utf16(Widen(s), true); }},
    {"utf8", [](const std::string& s) { return Utf8(std::u8string(s.begin(), s.end())); }},
    {"cr", [](const std::string& s) { return WithLineEnds(s, "\r"); }},
    {"crlf", [](const std::string& s) { return WithLineEnds(s, "\r\n"); }},
    {"utf16crlf", [](const std::string& s) { return Utf16(Widen(WithLineEnds(s, "\r\n"))); }},
};

class TwinTest : public ::testing::TestWithParam<Twin> {};

TEST_P(TwinTest, EveryGoldenSourceGivesTheSameImage) {
  for (const char* name : {"conditions", "data", "expressions", "instructions", "labels"}) {
    std::string original = pasm_test::ReadFixture(std::string(name) + ".spin");
    ASSERT_EQ(original.find('\r'), std::string::npos) << name << " has its lines ended by LF alone";
    Program twin = Assemble(GetParam().make(original));
    EXPECT_EQ(FormatErrors(twin, name), "");
    EXPECT_EQ(twin.image, pasm_test::ReadFixtureBytes(std::string(name) + ".dat")) << name;
    EXPECT_EQ(twin.lines.size(), Assemble(original).lines.size()) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Encodings, TwinTest, ::testing::ValuesIn(kTwins),
                         [](const auto& param) { return std::string(param.param.name); });

// Strings and character constants take the font's bytes, whichever
// encoding the file has; the bytes here are read off the font's table.
TEST(SourceText, StringsTakeTheFontsBytes) {
  const std::vector<uint8_t> expected = {0xE9, 0x11, 0xA4, 0x0F, 0x02, 0xFF, '=', 0xFF, 'A', 0,
                                         0,    0,    0xB0, 0,    0,    0};  // the long aligns
  const std::string utf16 = Utf16(u"PUB main\r\nDAT\r\n  byte \"éπ€™←Ж😀A\", 0\r\n  long \"°\"\r\n");
  const std::string utf8 = Utf8(u8"PUB main\nDAT\n  byte \"éπ€™←Ж😀A\", 0\n  long \"°\"\n");
  for (const std::string& file : {utf16, utf8}) {
    Program program = Assemble(file);
    EXPECT_EQ(FormatErrors(program, "t"), "");
    EXPECT_EQ(program.image, expected);
  }
}

TEST(SourceText, SingleByteTextIsTakenAsItIs) {
  Program program = Assemble("DAT\n  byte \"\xE9\xFF\x80\"\n");
  EXPECT_EQ(FormatErrors(program, "t"), "");
  EXPECT_EQ(program.image, (std::vector<uint8_t>{0xE9, 0xFF, 0x80}));
}

// A byte-order mark inside the text is dropped like the first; an odd last
// byte of UTF-16 is no character; a malformed UTF-8 sequence is one unknown
// character ($FF) and the text goes on after it.
TEST(SourceText, StrayMarksOddBytesAndMalformedSequences) {
  Program marks = Assemble(Utf16(u"DAT\n  byte \"a\uFEFFb\"\n") + "\x41");
  EXPECT_EQ(FormatErrors(marks, "t"), "");
  EXPECT_EQ(marks.image, (std::vector<uint8_t>{'a', 'b'}));
  Program malformed = Assemble("\xEF\xBB\xBF" "DAT\n  byte \"a\xC3" "b\xE2\x82\", \"\x80\", 1\n");
  EXPECT_EQ(FormatErrors(malformed, "t"), "");
  EXPECT_EQ(malformed.image, (std::vector<uint8_t>{'a', 0xFF, 'b', 0xFF, 0xFF, 1}));
}

// Outside strings and comments a character beyond ASCII is no part of Spin;
// in a comment it is nothing.
TEST(SourceText, ForeignCharactersOutsideStringsAreRefusedAtTheirLine) {
  Program program = Assemble(Utf16(u"DAT ' café\r\n  long 1 { π }\r\n  long é\r\n"));
  EXPECT_EQ(FormatErrors(program, "t"), "t:3: invalid character\n");
}

}  // namespace
}  // namespace owlet::pasm
