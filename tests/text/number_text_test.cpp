/*
 * Pins down how numbers become text and text becomes numbers, above all at the edges: zero,
 * negatives, the top bit, stray characters and too many digits. Most tests walk a table of inputs
 * and expected results and print the input when a case fails. The parsers differ on purpose-built
 * cases: ParseHex skips characters it does not accept, ParseBin counts them as zero, and
 * ParseNumber stops at them.
 */
#include "text/number_text.h"

#include <gtest/gtest.h>

namespace owlet {
namespace {

// A negative number is widened to 64 bits with its sign, hence sixteen digits for -1. HexLong
// below takes an unsigned value and stays within eight.
TEST(HexText, ShowsDigitsWithoutLeadingZerosAndNegativesAs64Bits) {
  const std::pair<int32_t, std::string> cases[] = {
      {0, "0"}, {12, "C"}, {0x1A, "1A"}, {0x7FFFFFFF, "7FFFFFFF"},
      {-1, "FFFFFFFFFFFFFFFF"}, {INT32_MIN, "FFFFFFFF80000000"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(HexText(n), text) << n;
}

TEST(HexLong, ShowsThe32BitPattern) {
  const std::pair<uint32_t, std::string> cases[] = {
      {0, "0"}, {0xFFFFFFFF, "FFFFFFFF"}, {0x5CFC1200, "5CFC1200"}, {0x80000000, "80000000"}, {0x18, "18"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(HexLong(v), text) << v;
}

TEST(PadLeft, PadsWithZerosOrKeepsTheFirstCharacters) {
  EXPECT_EQ(PadLeft("C", 3), "00C");
  EXPECT_EQ(PadLeft("", 2), "00");
  EXPECT_EQ(PadLeft("ABC", 3), "ABC");
  // Text that is too long loses its right end, so a number cut this way loses its low digits.
  EXPECT_EQ(PadLeft("12345", 4), "1234");
  // HexText(-1) has sixteen digits, of which the first three remain.
  EXPECT_EQ(PadLeft(HexText(-1), 3), "FFF");
  EXPECT_EQ(Hex(12, 3) + " " + Hex(0, 8), "00C 00000000");
}

TEST(BinText, ShowsBitsWithoutLeadingZeros) {
  EXPECT_EQ(BinText(0), "0");
  EXPECT_EQ(BinText(5), "101");
  EXPECT_EQ(BinText(0x80000000), "1" + std::string(31, '0'));
  EXPECT_EQ(PadLeft(BinText(0), 32), std::string(32, '0'));
  // The top bit of 0x41424344 is clear, so BinText gives 31 digits and the padding adds the
  // leading zero.
  EXPECT_EQ(PadLeft(BinText(0x41424344), 32), "01000001010000100100001101000100");
}

TEST(DecText, IsSignedDecimal) {
  EXPECT_EQ(DecText(0), "0");
  EXPECT_EQ(DecText(-5), "-5");
  EXPECT_EQ(DecText(1094861636), "1094861636");
  // The positive counterpart of INT32_MIN does not fit in 32 bits, so a conversion that first
  // negates the number there would fail here.
  EXPECT_EQ(DecText(INT32_MIN), "-2147483648");
}

// The odd values of ":" to "@" fit the rule for letters, code minus 55: "A" is 65 and counts 10,
// so ":" (58) counts 3 and "@" (64) counts 9. "1f" shows that small letters are accepted as well.
TEST(ParseHex, AcceptsCodes48To70AndSkipsTheRest) {
  const std::pair<std::string, uint32_t> cases[] = {
      {"", 0},
      {"0", 0},
      {"1f", 0x1F},
      {"$1F", 0x1F},
      {"12 34", 0x1234},
      {"123456789", 0x23456789},  // only the last eight accepted digits count
      {":", 3},                   // ":" to "@" count 3 to 9
      {"@", 9},
      {"done", 0xDE},             // o and n are skipped
      {"PAR ", 0xA},
      {"00C 5CFC1200", 0x5CFC1200},  // wraps at 32 bits
      {"xyz", 0},
  };
  for (const auto& [text, v] : cases) EXPECT_EQ(ParseHex(text), v) << text;
}

TEST(ParseHex, ReadsTheAddressOfAListingRow) {
  // The row has to be cut to its address first: parsed whole, its eleven digits would keep the
  // last eight and give 0 instead of 12.
  EXPECT_EQ(ParseHex(std::string("00C 00000000").substr(0, 3)), 12u);
}

TEST(ParseBin, ReadsEveryOtherCharacterAsZero) {
  EXPECT_EQ(ParseBin(""), 0u);
  EXPECT_EQ(ParseBin("101"), 5u);
  // The x holds its place as a zero bit, giving 101; skipping it, as ParseHex does, would give 11,
  // which is 3.
  EXPECT_EQ(ParseBin("1x1"), 5u);
  EXPECT_EQ(ParseBin("1" + std::string(31, '0')), 0x80000000u);
  EXPECT_EQ(ParseBin("1" + std::string(32, '0')), 0u) << "wraps at 32 bits";
}

// The sign comes before the prefix, so "-$10" is -16, while a blank after the sign ends the number
// at 0. "%102" reads 10 and stops at the 2, which is no binary digit.
TEST(ParseNumber, ReadsDecimalHexAndBinaryAfterBlanksAndASign) {
  const std::pair<std::string, int64_t> cases[] = {
      {"7", 7},      {"  \t12", 12}, {"-3", -3},   {"+4", 4},     {"$A", 10},  {"$ff", 255},
      {"%101", 5},   {"12abc", 12},  {"COM7", 0},  {"", 0},       {"-", 0},    {"- 5", 0},
      {"$", 0},      {"%102", 2},    {"-$10", -16}, {"4294967295", 4294967295LL},
  };
  for (const auto& [text, v] : cases) EXPECT_EQ(ParseNumber(text), v) << text;
}

TEST(ParseNumber, KeepsTheLow32BitsForCallers) {
  EXPECT_EQ(static_cast<uint32_t>(ParseNumber("-1")), 0xFFFFFFFFu);
  EXPECT_EQ(static_cast<uint32_t>(ParseNumber("-5")), 0xFFFFFFFBu);
  // 4294967303 is 2^32 + 7, so its low 32 bits are 7.
  EXPECT_EQ(static_cast<uint32_t>(ParseNumber("4294967303")), 7u);
  // Digits beyond 64 bits wrap instead of overflowing: 2^64 + 1 reads as 1.
  EXPECT_EQ(ParseNumber("18446744073709551617"), 1);
  // The sign outlives the wrap: the digits leave 1, and the minus makes it -1.
  EXPECT_EQ(ParseNumber("-18446744073709551617"), -1);
}

}  // namespace
}  // namespace owlet
