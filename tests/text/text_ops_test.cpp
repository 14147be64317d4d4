/*
 * Checks the text helpers and the conversions between Windows-1252, UTF-16 and UTF-8 against
 * tables of inputs and expected results. Text is held as code page bytes, one per character, which
 * is why letters beyond ASCII appear as hex escapes. Positions and piece numbers count from 1. The
 * tests share no state, and a failing row does not stop the rows after it.
 */
#include "text/text_ops.h"

#include <gtest/gtest.h>

#include "text/codepage.h"

namespace owlet {
namespace {

TEST(Find, CountsFromOneAndAnswersZeroForNothing) {
  struct Case {
    std::string text, pattern;
    int start, at;
  };
  // The answer counts from the start of the text, not from start: "bc" in "abcabc" from 3 is at 5.
  // A start below 1 means 1; one past the end, or an empty pattern, finds nothing.
  const Case cases[] = {
      {" org 0 ", " org ", 1, 1}, {"abcabc", "bc", 3, 5},  {"abc", "x", 1, 0},   {"", "a", 1, 0},
      {"abc", "", 1, 0},          {"abc", "c", 4, 0},      {"abc", "a", 0, 1},   {"abc", "a", -5, 1},
      {"abc", "c", 3, 3},         {"Ret", "ret", 1, 0},    {"x ret", " ret", 2, 2}, {"0-0", "0-0", 2, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Find(c.text, c.pattern, c.start), c.at) << c.text << "/" << c.pattern;
}

TEST(Field, CutsAtEveryDelimiter) {
  struct Case {
    std::string text;
    int n;
    char delimiter;
    std::string piece;
  };
  // Blanks around a piece are kept. Piece 0 is taken as piece 1, and a piece beyond the last is
  // empty. Without a delimiter piece 1 is the whole text, so cutting at ' strips a comment whether
  // or not there is one.
  const Case cases[] = {
      {"mov a, b ' comment", 1, '\'', "mov a, b "},
      {"no comment", 1, '\'', "no comment"},
      {"a'b'c", 3, '\'', "c"},
      {"a'b", 3, '\'', ""},
      {"a'b", 0, '\'', "a"},
      {"Propeller Tool - demo.spin - x", 2, '-', " demo.spin "},
      {"Propeller Tool - demo.spin", 2, '-', " demo.spin"},
      {"byte \"Hello\",0", 2, '"', "Hello"},
      {"", 1, ',', ""},
      {"'", 1, '\'', ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Field(c.text, c.n, c.delimiter), c.piece) << c.text << " " << c.n;
}

TEST(TextOps, CountReplaceLeft) {
  // Count gives the delimiters, not the values: three values, two commas.
  EXPECT_EQ(Count("long 0,0,0", ','), 2);
  EXPECT_EQ(Count("", ','), 0);
  EXPECT_EQ(Replace(";a;b;", ";", "'"), "'a'b'");
  // Matches are taken from the left and do not overlap: the first two letters become b, the third
  // stays.
  EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
  EXPECT_EQ(Replace("abc", "", "x"), "abc");
  EXPECT_EQ(Left("abc", 2), "ab");
  EXPECT_EQ(Left("abc", 9), "abc");
  EXPECT_EQ(Left("abc", 0), "");
  EXPECT_EQ(Left("abc", -1), "");
}

TEST(TextOps, TrimTakesBlanksOnlyNotTabs) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(Trim("\ta\t"), "\ta\t");
  EXPECT_EQ(Trim("    "), "");
  EXPECT_EQ(RTrim("  a  "), "  a");
  EXPECT_EQ(RTrim("a\t "), "a\t");
}

TEST(TextOps, LowerFollowsTheCodePage) {
  EXPECT_EQ(Lower("CON MOV Dira"), "con mov dira");
  // Adding 20 hex is not enough: C4 becomes E4, but 8A becomes 9A and 9F becomes FF. D7 lies among
  // the capitals and must not become F7, the division sign.
  EXPECT_EQ(Lower("\xC4\xD6\xDC\x8A\x9F\xD7"), "\xE4\xF6\xFC\x9A\xFF\xD7");  // the multiplication sign stays
  // @ and [ are the neighbours of A and Z, so they catch a range one too wide.
  EXPECT_EQ(Lower("[]@"), "[]@");
}

TEST(TextOps, FolderAndFilePartsSplitAtTheLastSlashOrBackslash) {
  EXPECT_EQ(FolderPart("/home/u/blink.spin"), "/home/u/");
  // The folder keeps its separator, so folder and file joined give the path again.
  EXPECT_EQ(FilePart("/home/u/blink.spin"), "blink.spin");
  EXPECT_EQ(FolderPart("C:\\src\\a.spin"), "C:\\src\\");
  EXPECT_EQ(FilePart("C:\\src/a.spin"), "a.spin");
  EXPECT_EQ(FolderPart("asmsource.spin"), "");
  EXPECT_EQ(FilePart("asmsource.spin"), "asmsource.spin");
  EXPECT_EQ(FilePart("dir/"), "");
}

TEST(CodePage, ConvertsUtf16AndUtf8WithAQuestionMarkForWhatItLacks) {
  EXPECT_EQ(Utf16ToCp1252(u"mov \u20AC\u00E4\u2122"), "mov \x80\xE4\x99");
  EXPECT_EQ(Utf16ToCp1252(u"\u03A9"), "?");                      // Greek is not in the code page
  EXPECT_EQ(Utf16ToCp1252(u"a\U0001F600b"), "a?b");              // a surrogate pair is one character
  EXPECT_EQ(Utf8ToCp1252("C:/D\xC3\xA4ten/\xE2\x82\xAC"), "C:/D\xE4ten/\x80");
  EXPECT_EQ(Utf8ToCp1252("x\xE2\x82"), "x?") << "a cut sequence";
  EXPECT_EQ(Utf8ToCp1252("\xFF"), "?");
  // Byte 81 has no character in Windows-1252; it becomes U+0081 so that it can be turned back.
  EXPECT_EQ(Cp1252ToUtf8("\x80\xE4 \x81"), "\xE2\x82\xAC\xC3\xA4 \xC2\x81");
}

// Only the shortest form of a character is that character: an overlong line
// feed must not become a line end.
TEST(CodePage, AnOverlongSurrogateOrOutOfRangeUtf8SequenceIsOneUnknownCharacter) {
  // The literals are split before b because a hex escape would take the b as another digit. C0 8A
  // carries the bits of 0A, a line feed, in one byte too many.
  const std::pair<const char*, const char*> cases[] = {
      {"a\xC0\x8A" "b", "a?b"},             // LF in two bytes
      {"a\xE0\x80\x8A" "b", "a?b"},         // LF in three
      {"a\xF0\x80\x80\x8D" "b", "a?b"},     // CR in four
      {"\xC1\xBF", "?"},                    // DEL in two
      {"\xE0\x83\xA4", "?"},                // a-umlaut in three
      {"\xED\xA0\x80", "?"},                // a surrogate
      {"\xF4\x90\x80\x80", "?"},            // beyond U+10FFFF
      {"\xC2\x81\xE0\xA0\x80", "\x81?"},   // the shortest forms of U+0081 and U+0800
  };
  for (const auto& [utf8, cp1252] : cases) EXPECT_EQ(Utf8ToCp1252(utf8), cp1252) << utf8;
}

TEST(CodePage, EveryByteSurvivesTheRoundTripThroughUnicode) {
  // b is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(UnicodeToCp1252(Cp1252ToUnicode(static_cast<uint8_t>(b))), b) << b;
  }
}

}  // namespace
}  // namespace owlet
