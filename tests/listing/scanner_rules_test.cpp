// How the scanner assigns cog addresses: one table per rule, each case a
// small source after a first "org 0" line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/listing/scan_helpers.h"

namespace owlet {
namespace {

using testing::Addresses;
using testing::Scanner;

// addrCount is the address after the last row's longs, which is also the number of cog longs in
// use.
struct AddressCase {
  const char* name;
  std::vector<std::string> lines;      // after the first org line
  std::vector<std::string> addresses;  // per row after the org row; "" for none
  int addrCount;
};

void ExpectAddresses(const std::vector<AddressCase>& cases) {
  for (const AddressCase& c : cases) {
    Scanner s;
    std::vector<std::string> lines{"        org 0"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    s.ScanLines(lines);
    // The org row comes first and has no address. Comparing the whole list also checks that each
    // source line made exactly one row.
    std::vector<std::string> expected{""};
    expected.insert(expected.end(), c.addresses.begin(), c.addresses.end());
    EXPECT_EQ(Addresses(s.listing), expected) << c.name;
    EXPECT_EQ(s.p.st().AddrCount, c.addrCount) << c.name;
  }
}

// Depth changes by one per line, however many braces it holds. In "nested" it goes 1, 2, then 1 at
// "} inner" and 0 at "}", and only the nop after that gets 000. The closing line takes no address,
// nor does an instruction with a brace comment on its line. Comments are treated unevenly: an
// opener after ' is ignored, while a closer there still closes.
TEST(ScannerRules, BlockCommentsSuspendAddresses) {
  ExpectAddresses({
      {"a block", {"{ comment", "  nop", "}", "  nop"}, {"", "", "", "000"}, 1},
      {"nested", {"{ outer", "{ inner", "  nop", "} inner", "  nop", "}", "  nop"},
       {"", "", "", "", "", "", "000"}, 1},
      {"two openers on a line count once", {"{{ doc", "  nop", "}}", "  nop"}, {"", "", "", "000"}, 1},
      {"instruction with a brace comment", {"  mov a, b { note }", "  nop"}, {"", "000"}, 1},
      {"opener in a comment is no opener", {"  nop ' { not a block", "  nop"}, {"000", "001"}, 2},
      {"closer in a comment closes", {"{ block", "' } closed", "  nop"}, {"", "", "000"}, 1},
      {"closer outside a block", {"  nop }", "  nop"}, {"000", "001"}, 2},
  });
}

// Lines before the first org make no rows at all, so the open brace and the CON are dropped along
// with them.
TEST(ScannerRules, BracesBeforeTheFirstOrgHaveNoEffect) {
  Scanner s;
  s.ScanLines({"{ before", "CON", "org 0", "  nop"});
  EXPECT_EQ(Addresses(s.listing), (std::vector<std::string>{"", "000"}));
}

// CON has to stand in the first column as a whole word, in any case. It ends at a line that is
// exactly DAT, again in any case: even one blank or a comment after it keeps the section going,
// and then only an org can end it.
TEST(ScannerRules, ConSuspendsUntilABareDat) {
  ExpectAddresses({
      {"CON then DAT", {"CON", "  X = 1", "DAT", "  nop"}, {"", "", "", "000"}, 1},
      {"con with a constant", {"con X = 1", "dat", "  nop"}, {"", "", "000"}, 1},
      {"Dat in any case", {"CON", "Dat", "  nop"}, {"", "", "000"}, 1},
      {"indented con is an instruction", {"  CON", "  nop"}, {"000", "001"}, 2},
      {"tab-separated con is a label", {"\tCON", "  nop"}, {"", "000"}, 1},
      {"CONST is no con", {"CONST", "  nop"}, {"", "000"}, 1},
      {"DAT with a comment does not end it", {"CON", "DAT ' code", "  nop", "  org 0", "  nop"},
       {"", "", "", "", "000"}, 1},
      {"DAT with a blank does not end it", {"CON", "DAT ", "  nop"}, {"", "", ""}, 0},
      {"DAT inside the block changes nothing", {"  nop", "DAT", "  nop"}, {"000", "", "001"}, 2},
      {"PUB after the block takes addresses", {"  nop", "PUB main", "  x := 1"}, {"000", "001", "002"}, 3},
  });
}

// A later org does not move the counter: after one nop and "org 16" the next nop is at 001. The
// word needs a blank before it, not a tab, and must not run on into other letters.
TEST(ScannerRules, ASecondOrgKeepsTheCounterAndEndsSuspension) {
  ExpectAddresses({
      {"counter runs on", {"  nop", "  org 16", "  nop"}, {"000", "", "001"}, 2},
      {"ends a block comment", {"{ open", "  nop", "  org 5", "  nop"}, {"", "", "", "000"}, 1},
      {"ends a CON section", {"CON", "  org", "  nop"}, {"", "", "000"}, 1},
      {"org as part of a word", {"  mov org_x, #1", "  orgy", "borg 1"}, {"000", "001", "002"}, 3},
      {"tab before org is no org", {"  nop", "\torg 4", "  nop"}, {"000", "001", "002"}, 3},
  });
  // The rows of later org lines get a note added to their text, since their value has no effect;
  // the first org is shown as written.
  Scanner s;
  s.ScanLines({"        org 0", "  org $20 ' again", "a org"});
  EXPECT_EQ(s.listing.Rows[0].LineText, "        org 0");
  EXPECT_EQ(s.listing.Rows[1].LineText, "  org $20 ' again '<-- ignored by OWLET");
  EXPECT_EQ(s.listing.Rows[2].LineText, "a org '<-- ignored by OWLET");
}

TEST(ScannerRules, TheFirstOrgStartsAtZeroWhateverItsValue) {
  Scanner s;
  s.ScanLines({"DAT", "        org 12", "  nop"});
  EXPECT_EQ(Addresses(s.listing), (std::vector<std::string>{"", "000"}));
}

// The count moves the next row: $10 is 16, so b starts at 010 and the total is 17. A symbol counts
// as 0, so a and b share 000. A res with nothing after it, or with a tab before it, is not taken
// as a reservation and uses one long like an instruction.
TEST(ScannerRules, ResReservesItsCount) {
  ExpectAddresses({
      {"res 0", {"a res 0", "b res 1"}, {"000", "000"}, 1},
      {"res 1", {"a res 1", "b res 1"}, {"000", "001"}, 2},
      {"a symbol", {"a res SIZE", "b res 1"}, {"000", "000"}, 1},
      {"hexadecimal", {"a res $10", "b res 1"}, {"000", "010"}, 17},
      {"binary", {"a res %11", "b res 1"}, {"000", "003"}, 4},
      {"count and comment", {"a res 4 ' four", "b res 1"}, {"000", "004"}, 5},
      {"count only in a comment", {"a res ' 4", "b res 1"}, {"000", "000"}, 1},
      {"nothing after the keyword", {"a res", "b res 1"}, {"000", "001"}, 2},
      {"blanks around", {"a  res  7", "b res 1"}, {"000", "007"}, 8},
      {"tab before res", {"a\tres 4", "b res 1"}, {"000", "001"}, 2},
      {"upper case", {"A RES 3", "B RES 1"}, {"000", "003"}, 4},
  });
}

// Values are packed and rounded up to whole longs, two words or four bytes to each: four bytes fit
// in one, five need two and nine need three. A comment's commas add nothing to a long list, but a
// quoted text in a comment does add to a byte list.
TEST(ScannerRules, ListsCountTheirValues) {
  ExpectAddresses({
      {"long list", {"a long 1,2,3", "  nop"}, {"000", "003"}, 4},
      {"single long", {"  long 1", "  nop"}, {"000", "001"}, 2},
      {"long without a value", {"a long", "  nop"}, {"000", "001"}, 2},
      {"commas in a comment", {"a long 1, 2 ' , , ,", "  nop"}, {"000", "002"}, 3},
      {"repeat count is not read", {"a long 0[4]", "  nop"}, {"000", "001"}, 2},
      {"four words", {"a word 1,2,3,4", "  nop"}, {"000", "002"}, 3},
      {"two words", {"a word 1,2", "  nop"}, {"000", "001"}, 2},
      {"four bytes", {"a byte 1,2,3,4", "  nop"}, {"000", "001"}, 2},
      {"five bytes", {"a byte 1,2,3,4,5", "  nop"}, {"000", "002"}, 3},
      {"a text of four", {"a byte \"abcd\"", "  nop"}, {"000", "001"}, 2},
      {"a text and a zero", {"a byte \"abcde\",0", "  nop"}, {"000", "002"}, 3},
      {"commas inside the text count", {"a byte \"ab,cd\",0", "  nop"}, {"000", "002"}, 3},
      {"texts in the comment count", {"a byte \"x\" ' \"abcdefgh\"", "  nop"}, {"000", "003"}, 4},
      {"nine bytes", {"  byte 1,2,3,4,5,6,7,8,9", "  nop"}, {"000", "003"}, 4},
  });
}

// Only blanks separate words here. A word in the first column with nothing after it is a label,
// while the same word after a blank is an instruction. A tab counts as part of the word, so "loop"
// and "nop" joined by one are a single label; "mov a, b" after a tab takes an address because a
// blank follows its first word.
TEST(ScannerRules, LabelsAloneTakeNoAddress) {
  ExpectAddresses({
      {"label", {"loop", "  nop"}, {"", "000"}, 1},
      {"label and blanks", {"loop   ", "  nop"}, {"", "000"}, 1},
      {"label and comment", {"loop ' top", "  nop"}, {"", "000"}, 1},
      {"indented single word", {"  ret", "  nop"}, {"000", "001"}, 2},
      {"label and instruction", {"loop nop", "  nop"}, {"000", "001"}, 2},
      {"tab between label and instruction", {"loop\tnop", "  nop"}, {"", "000"}, 1},
      {"tab-indented instruction", {"\tnop", "  nop"}, {"", "000"}, 1},
      {"tab-indented with operands", {"\tmov a, b", "  nop"}, {"000", "001"}, 2},
      {"blank line", {"   ", "", "  nop"}, {"", "", "000"}, 1},
      {"comment line", {"' all comment", "  nop"}, {"", "000"}, 1},
  });
}

// fit is recognised only after a blank; in the first column it reads as a label with something
// behind it and takes a long.
TEST(ScannerRules, FitTakesNoAddressUnlessInTheFirstColumn) {
  ExpectAddresses({
      {"indented", {"  fit 496", "  nop"}, {"", "000"}, 1},
      {"indented alone", {"  fit", "  nop"}, {"", "000"}, 1},
      {"first column", {"fit 496", "  nop"}, {"000", "001"}, 2},
      {"in a word", {"  mov fitx, #1", "  nop"}, {"000", "001"}, 2},
  });
}

// A leading semicolon turns every semicolon of that line into an apostrophe. Elsewhere the line
// stays as it is and still takes an address.
TEST(ScannerRules, SemicolonLinesBecomeComments) {
  Scanner s;
  s.ScanLines({"org 0", ";old; style;", ";  nop", "  nop ; not a comment", "  nop"});
  EXPECT_EQ(testing::Texts(s.listing),
            (std::vector<std::string>{"org 0", "'old' style'", "'  nop", "  nop ; not a comment", "  nop"}));
  EXPECT_EQ(Addresses(s.listing), (std::vector<std::string>{"", "", "", "000", "001"}));
}

// Traced: a takes 510, so b starts at 1FE and its three longs run to 513. c lies outside and shows
// nothing but moves the counter to 514, and d's -10 brings it back to 504, which is 1F8. f at 505
// makes the count 506. LineMap holds only a row's first address, so 511, inside b, stays 0.
TEST(ScannerRules, AddressesOutsideTheCogShowNothingButStillCount) {
  Scanner s;
  s.ScanLines({"org 0", "a res 510", "b long 1,2,3", "c nop", "d res -10", "e nop", "f nop"});
  EXPECT_EQ(Addresses(s.listing), (std::vector<std::string>{"", "000", "1FE", "", "", "1F8", "1F9"}));
  EXPECT_EQ(s.listing.Rows[3].LineText, "c nop");
  EXPECT_EQ(s.p.st().AddrCount, 506);
  EXPECT_EQ(s.p.st().LineMap[504], 5);
  EXPECT_EQ(s.p.st().LineMap[505], 6);
  EXPECT_EQ(s.p.st().LineMap[510], 2);
  EXPECT_EQ(s.p.st().LineMap[511], 0);
}

// The counter itself is free to leave the range; only the reported count is held between 0 and
// 512. In the third case it goes to -5 and ends at -3, giving 0. In the last the two reservations
// add up to -2 in 32 bits, so the result is 0 and not 512.
TEST(ScannerRules, AddrCountStaysWithinTheCog) {
  struct Case {
    std::vector<std::string> lines;
    int addrCount;
    std::vector<std::string> addresses;
  };
  const Case cases[] = {
      {{"org 0", "a res 600"}, 512, {"", "000"}},
      {{"org 0", "a res 512"}, 512, {"", "000"}},
      {{"org 0", "a res -5", "b nop", "c nop"}, 0, {"", "000", "", ""}},
      {{"org 0", "a res $7FFFFFFF", "b res $7FFFFFFF", "c nop"}, 0, {"", "000", "", ""}},
  };
  for (const Case& c : cases) {
    Scanner s;
    s.ScanLines(c.lines);
    EXPECT_EQ(s.p.st().AddrCount, c.addrCount) << c.lines[1];
    EXPECT_EQ(Addresses(s.listing), c.addresses) << c.lines[1];
  }
}

// The nop is in row 40001, which a signed 16-bit number would hold as -25535.
TEST(ScannerRules, RowNumbersGoBeyondSixteenBits) {
  std::vector<std::string> lines{"org 0"};
  lines.insert(lines.end(), 40000, "' comment");
  lines.push_back("  nop");
  Scanner s;
  s.ScanLines(lines);
  ASSERT_EQ(s.listing.Rows.size(), 40002u);
  EXPECT_EQ(s.p.st().LineMap[0], 40001);
}

}  // namespace
}  // namespace owlet
