// Statements and expressions as the bytecode the reference compiler gives
// them (each expectation is the reference compiler's output for the
// program below), by the ROM interpreter's table. Each snippet is the
// first method of one object:
//
//   CON K = 5
//   VAR long v, arr[3]  word w  byte bt     v at 0, arr at 4, w at 16, bt at 18
//   PUB main | x, y, z                      RESULT at 0, x 4, y 8, z 12
//   PRI one                                 method 2
//   PRI two(p, q)                           method 3
//   DAT d long 1                            at $10 in the object; main's code at $14

#include <gtest/gtest.h>

#include "tests/toolchain/spin/spin_files.h"

namespace owlet::spin::test {
namespace {

struct Case {
  const char* body;      // lines of main, "\n" between them
  const char* expected;  // main's bytecode before its closing return
};

std::string ProgramOf(const std::string& body) {
  std::string lines;
  size_t start = 0;
  while (start <= body.size()) {
    const size_t end = body.find('\n', start);
    lines += "  " + body.substr(start, end == std::string::npos ? std::string::npos : end - start) + "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return "CON\n  K = 5\nVAR\n  long v, arr[3]\n  word w\n  byte bt\nPUB main | x, y, z\n" + lines +
         "PRI one\nPRI two(p, q)\nDAT\nd long 1\n";
}

void ExpectCode(const Case& c) {
  SCOPED_TRACE(c.body);
  const Compiled compiled = CompileFiles({{"top.spin", ProgramOf(c.body)}}, "top.spin");
  ASSERT_TRUE(compiled.ok()) << front::FormatDiagnostics(compiled.errors);
  const std::vector<uint8_t> expected = Hex(c.expected);
  EXPECT_EQ(FirstMethodCode(compiled.binary, expected.size()), expected);
}

TEST(SpinEncoding, ConstantsTakeTheShortestForm) {
  const Case cases[] = {
      {"x := 0", "35 65"},
      {"x := -1", "34 65"},
      {"x := 1", "36 65"},
      {"x := 4", "37 01 65"},                // 2 << 1
      {"x := 7", "37 22 65"},                // 2 << 2, less one
      {"x := $FF", "37 27 65"},              // a mask before a byte
      {"x := -5", "37 41 65"},               // !(2 << 1)
      {"x := $8000_0000", "37 1E 65"},
      {"x := 12", "38 0C 65"},
      {"x := $1234", "39 12 34 65"},
      {"x := $12_3456", "3A 12 34 56 65"},
      {"x := $1234_5678", "3B 12 34 56 78 65"},
      {"x := -10", "38 09 E7 65"},             // $FFFF_FFxx: the complement, then !
      {"x := K", "38 05 65"},
      {"x := 3 + 4", "37 21 37 01 EC 65"},     // written as it stands: no folding
      {"x := y + (3 * 4)", "68 37 21 37 01 F4 EC 65"},
      {"x := \"A\"", "38 41 65"},
      {"x := 1.0", "3B 3F 80 00 00 65"},
      {"x := true", "34 65"},
      {"x := posx", "37 3E 65"},
  };
  for (const Case& c : cases) ExpectCode(c);
}

TEST(SpinEncoding, VariablesByWhereTheyLive) {
  const Case cases[] = {
      {"x := y", "68 65"},                    // the first eight longs: one byte
      {"result := 1", "36 61"},
      {"v := x", "64 41"},
      {"arr[1] := x", "64 36 D9 04"},         // indexed: a memory op
      {"arr[0] := x", "64 35 D9 04"},
      {"w := 1", "36 A9 10"},
      {"bt := 1", "36 89 12"},
      {"x := d", "C4 10 65"},                 // DAT: from pbase
      {"x := byte[y]", "68 80 65"},
      {"x := word[y][2]", "68 37 00 B0 65"},
      {"long[y] := 0", "35 68 C1"},
      {"x := v.byte[1]", "36 98 00 65"},
      {"x := @v", "43 65"},
      {"x := @arr[2]", "37 00 DB 04 65"},
      {"x := @bt", "8B 12 65"},
      {"x := @d", "C7 10 65"},
      {"x := @@y", "68 97 00 65"},
      {"x := string(\"ab\")", "87 80 19 65"},  // after the method's return: $14 + 5, in two bytes
  };
  for (const Case& c : cases) ExpectCode(c);
}

TEST(SpinEncoding, RegistersWholeByBitAndByRange) {
  const Case cases[] = {
      {"outa := x", "64 3F B4"},
      {"x := ina", "3F 92 65"},
      {"x := cnt", "3F 91 65"},
      {"outa[3] := 1", "36 37 21 3D B4"},
      {"outa[7..0] := x", "64 37 22 35 3E B4"},
      {"dira[23..16]~~", "38 17 37 03 3E D6 1C"},
      {"x := spr[2]", "37 00 24 65"},
      {"x := cogid", "3F 89 65"},
      {"x := clkfreq", "35 C0 65"},
      {"x := clkmode", "38 04 80 65"},
      {"outa[x]++", "64 3D D4 28"},           // a bit: incremented within its bit
  };
  for (const Case& c : cases) ExpectCode(c);
}

TEST(SpinEncoding, AssignmentsAndModifiers) {
  const Case cases[] = {
      {"x++", "66 2E"},       {"++x", "66 26"},        {"x--", "66 3E"},       {"--x", "66 36"},
      {"x~", "66 18"},        {"x~~", "66 1C"},        {"~x", "66 10"},        {"~~x", "66 14"},
      {"?x", "66 08"},        {"x?", "66 0C"},         {"bt++", "8A 12 2A"},   {"w--", "AA 10 3C"},
      {"y := x++", "66 AE 69"},                        {"y := x := 3", "37 21 66 80 69"},
      {"x += 5", "38 05 66 4C"},                       {"x -= y", "68 66 4D"},
      {"x *= 2", "37 00 66 54"},                       {"x <<= 1", "36 66 43"},
      {"x <= y", "68 66 59"},                          {"x === y", "68 66 5C"},
      {"x AND= y", "68 66 50"},                        {"y := (x += 2)", "37 00 66 CC 69"},
      {"-x", "66 46"},        {"!x", "66 47"},         {"||x", "66 49"},       {"-v", "42 46"},
  };
  for (const Case& c : cases) ExpectCode(c);
}

TEST(SpinEncoding, OperatorsAndPrecedence) {
  const Case cases[] = {
      {"z := x -> y", "64 68 E0 6D"},  {"z := x <- y", "64 68 E1 6D"},  {"z := x >> y", "64 68 E2 6D"},
      {"z := x << y", "64 68 E3 6D"},  {"z := x #> y", "64 68 E4 6D"},  {"z := x <# y", "64 68 E5 6D"},
      {"z := x & y", "64 68 E8 6D"},   {"z := x | y", "64 68 EA 6D"},   {"z := x ^ y", "64 68 EB 6D"},
      {"z := x + y", "64 68 EC 6D"},   {"z := x - y", "64 68 ED 6D"},   {"z := x ~> y", "64 68 EE 6D"},
      {"z := x >< y", "64 68 EF 6D"},  {"z := x and y", "64 68 F0 6D"}, {"z := x or y", "64 68 F2 6D"},
      {"z := x * y", "64 68 F4 6D"},   {"z := x ** y", "64 68 F5 6D"},  {"z := x / y", "64 68 F6 6D"},
      {"z := x // y", "64 68 F7 6D"},  {"z := x < y", "64 68 F9 6D"},   {"z := x > y", "64 68 FA 6D"},
      {"z := x <> y", "64 68 FB 6D"},  {"z := x == y", "64 68 FC 6D"},  {"z := x =< y", "64 68 FD 6D"},
      {"z := x => y", "64 68 FE 6D"},
      {"y := -x", "64 E6 69"},         {"y := !x", "64 E7 69"},         {"y := ||x", "64 E9 69"},
      {"y := |<x", "64 F3 69"},        {"y := >|x", "64 F1 69"},        {"y := ^^x", "64 F8 69"},
      {"y := not x", "64 FF 69"},
      {"z := x + y * 2", "64 68 37 00 F4 EC 6D"},
      {"z := x * y + 2", "64 68 F4 37 00 EC 6D"},
      {"z := x & y + 1", "64 68 E8 36 EC 6D"},
      {"z := (x + y) * 2", "64 68 EC 37 00 F4 6D"},
      {"z := x < y and y < 2", "64 68 F9 68 37 00 F9 F0 6D"},
      {"z := not x == y", "64 68 FC FF 6D"},
      {"z := -x * y", "64 E6 68 F4 6D"},
      {"z := x - y - 1", "64 68 ED 36 ED 6D"},
  };
  for (const Case& c : cases) ExpectCode(c);
}

TEST(SpinEncoding, CallsAndTheLanguagesCommands) {
  const Case cases[] = {
      {"one", "01 05 02"},
      {"x := one", "00 05 02 65"},
      {"two(1, x)", "01 36 64 05 03"},
      {"\\one", "03 05 02"},
      {"x := \\one", "02 05 02 65"},
      {"waitcnt(cnt + 100)", "3F 91 38 64 EC 23"},
      {"bytemove(@bt, @w, 2)", "8B 12 AB 10 37 00 1C"},
      {"longfill(@arr, 0, 3)", "47 35 37 21 1A"},
      {"cogstop(x)", "64 21"},
      {"x := locknew", "29 65"},
      {"locknew", "2D"},
      {"lockset(x)", "64 2E"},
      {"x := lockclr(x)", "64 2B 65"},
      {"lockret(x)", "64 22"},
      {"waitpeq(x, y, 0)", "64 68 35 1B"},
      {"waitpne(x, y, 0)", "64 68 35 1F"},
      {"clkset(x, y)", "64 68 20"},
      {"reboot", "37 06 35 20"},
      {"waitvid(x, y)", "64 68 27"},
      {"x := strsize(y)", "68 16 65"},
      {"x := strcomp(x, y)", "64 68 17 65"},
      {"cognew(@d, @v)", "34 C7 10 43 2C"},
      {"x := cognew(@d, 0)", "34 C7 10 35 28 65"},
      {"coginit(1, @d, 0)", "36 C7 10 35 2C"},
      {"cognew(two(1, 2), @arr)", "36 37 00 39 02 03 47 15 2C"},  // its index 3, two parameters
      {"return", "32"},
      {"return x", "64 33"},
      {"abort", "30"},
      {"abort 1", "36 31"},
  };
  for (const Case& c : cases) ExpectCode(c);
}

TEST(SpinEncoding, BlocksAndLoops) {
  const Case cases[] = {
      {"if x\n  y := 1", "64 0A 02 36 69"},
      {"ifnot x\n  y := 1", "64 0B 02 36 69"},
      {"if x\n  y := 1\nelse\n  y := 2", "64 0A 04 36 69 04 03 37 00 69"},
      {"if x\n  y := 1\nelseif y\n  y := 2", "64 0A 04 36 69 04 06 68 0A 03 37 00 69"},
      {"repeat\n  x++", "66 2E 04 7C"},
      {"repeat 3\n  x++", "37 21 08 04 66 2E 09 7C"},
      {"repeat while x\n  x--", "64 0A 04 66 3E 04 79"},
      {"repeat until x\n  x--", "64 0B 04 66 3E 04 79"},
      {"repeat\n  x--\nwhile x", "66 3E 64 0B 7B"},
      {"repeat\n  x--\nuntil x", "66 3E 64 0A 7B"},
      {"repeat x from 1 to 10\n  y++", "36 65 6A 2E 36 38 0A 66 02 78"},
      {"repeat x from 10 to 1 step 2\n  y++", "38 0A 65 6A 2E 37 00 38 0A 36 66 06 76"},
      {"repeat\n  if x\n    quit\n  next", "64 0A 02 04 04 04 79 04 77"},
      {"repeat 2\n  quit", "37 00 08 04 0B 02 09 7C"},  // quit: a jump if not zero takes the count
      {"case x\n  1: y := 1\n  2..3: y := 2\n  other: y := 3",
       "38 2B 64 36 0D 0A 37 00 37 21 0E 07 37 21 69 0C 36 69 0C 37 00 69 0C"},
      {"y := lookup(x : 10, 20, 30)", "36 38 22 64 38 0A 10 38 14 10 38 1E 10 0F 69"},
      {"y := lookdownz(x : 1..5)", "35 38 1D 64 36 38 05 13 0F 69"},
  };
  for (const Case& c : cases) ExpectCode(c);
}

// A branch past 63 bytes takes a two-byte offset, high byte first with bit
// 7 set, and the branches before it move with it.
TEST(SpinEncoding, FarBranchesTakeTwoBytes) {
  std::string body = "if x";
  for (int i = 0; i < 22; ++i) body += "\n  y := 1000";  // 4 bytes each
  std::string expected = "64 0A 80 58";
  for (int i = 0; i < 22; ++i) expected += " 39 03 E8 69";
  ExpectCode({body.c_str(), expected.c_str()});
}

}  // namespace
}  // namespace owlet::spin::test
