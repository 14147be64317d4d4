// Compiled programs run on the whole virtual chip, booted through the ROM's
// Spin interpreter: what each computes lands in hub RAM. The interpreter is
// the judge of every encoding these programs take together (the branches
// of case and of loops left by next and quit, lookups, strings, calls,
// aborts, a Spin method in a new cog, objects).

#include <gtest/gtest.h>

#include "sim/board/board.h"
#include "sim/chip/chip.h"
#include "toolchain/image/program_image.h"
#include "tests/toolchain/spin/spin_files.h"

namespace owlet::spin::test {
namespace {

constexpr uint32_t kResult = 0x7FF0;
constexpr uint32_t kDone = 0x7FF4;

// Runs the program until it writes long[kDone] (at most a chip second)
// and gives long[kResult].
std::optional<uint32_t> RunToResult(const Files& files) {
  const Compiled compiled = CompileFiles(files, "top.spin");
  EXPECT_TRUE(compiled.ok()) << front::FormatDiagnostics(compiled.errors);
  std::string error;
  std::optional<image::ProgramImage> image = image::CheckProgramImage(compiled.binary, image::ImageKind::kBinary, error);
  if (!image) return std::nullopt;
  sim::Chip chip;
  sim::Board board(chip, *image, {});
  for (int ms = 0; ms < 1000; ++ms) {
    board.RunFor(chip.ClockHz() / 1000);
    if (chip.HubRef().ReadLong(kDone) != 0) return chip.HubRef().ReadLong(kResult);
  }
  return std::nullopt;
}

// A method calc whose RESULT main stores; locals a, b, i, buf[2].
std::string Calc(const std::string& body) {
  return "PUB main\n  long[$7FF0] := calc\n  long[$7FF4] := 1\n  repeat\n"
         "PRI calc | a, b, i, buf[2]\n" + body +
         "\nPRI thrower\n  abort 77\nPRI twice(n)\n  return n * 2\n";
}

struct Computed {
  const char* body;
  uint32_t result;
};

TEST(SpinRunning, MethodsComputeWhatTheySay) {
  const Computed runs[] = {
      {"  result := 7 * 6", 42},
      {"  a := 10\n  repeat i from 1 to 4\n    a += i\n  result := a", 20},
      {"  repeat i from 10 to 1 step 3\n    result += i", 22},
      {"  repeat i from 5 to 1\n    result += i", 15},
      {"  a := 3\n  case a\n    1: result := 10\n    2..4: result := 20\n    other: result := 30", 20},
      {"  a := 9\n  case a\n    1: result := 10\n    2..4: result := 20\n    other: result := 30", 30},
      {"  a := 1\n  case a\n    5, 1: result := 10\n    2..4: result := 20", 10},
      {"  result := lookup(3 : 10, 20, 30, 40)", 30},
      {"  result := lookupz(3 : 10, 20, 30, 40)", 40},
      {"  result := lookdown(30 : 10, 20, 30)", 3},
      {"  result := lookdownz(\"c\" : \"abc\")", 2},
      {"  result := lookup(9 : 1, 2)", 0},
      {"  result := lookdown(7 : 1..5, 6..10)", 7},
      {"  result := strsize(string(\"hello\"))", 5},
      {"  result := strcomp(string(\"ab\"), string(\"ab\"))", 0xFFFFFFFF},
      {"  result := strcomp(string(\"ab\"), string(\"ac\"))", 0},
      {"  result := \\thrower", 77},
      {"  result := twice(21)", 42},
      {"  a := 5\n  result := a++ + a", 11},
      {"  a := -7\n  result := a / 2", 0xFFFFFFFD},
      {"  a := -7\n  result := a // 2", 0xFFFFFFFF},
      {"  a := $F0\n  result := a >< 8", 0x0F},
      {"  a := 1\n  a <<= 4\n  result := a", 16},
      {"  repeat 10\n    result++\n    if result == 3\n      quit", 3},
      {"  repeat i from 1 to 5\n    case i\n      2, 4: next\n    result += i", 9},
      {"  repeat\n    result++\n    case result\n      4: quit", 4},
      {"  repeat while result < 5\n    result++", 5},
      {"  repeat\n    result++\n  until result == 7", 7},
      {"  bytefill(@buf, 3, 8)\n  result := buf[1]", 0x03030303},
      {"  a~~\n  result := a", 0xFFFFFFFF},
      {"  a := $80\n  ~a\n  result := a", 0xFFFFFF80},
      {"  outa[23..16] := $A5\n  result := outa[23..16]", 0xA5},
      {"  dira[3]~~\n  result := dira", 8},
      {"  result := clkfreq", 12'000'000},
      {"  a := 2\n  if a == 1\n    result := 1\n  elseif a == 2\n    result := 2\n  else\n    result := 3", 2},
      {"  ifnot result\n    result := 5", 5},
      {"  a := 3\n  result := (a := a * 2) + a", 12},
      {"  b := @buf\n  long[b][1] := 9\n  result := buf[1]", 9},
      {"  buf.byte[5] := 1\n  result := buf[1]", 0x100},
  };
  for (const Computed& r : runs) {
    SCOPED_TRACE(r.body);
    EXPECT_EQ(RunToResult({{"top.spin", Calc(r.body)}}), r.result);
  }
}

TEST(SpinRunning, ASpinMethodInANewCog) {
  const Files files = {{"top.spin",
                        "VAR\n  long stack[32], flag\nPUB main\n  cognew(worker(5), @stack)\n"
                        "  repeat until flag\n  long[$7FF0] := flag\n  long[$7FF4] := 1\n  repeat\n"
                        "PRI worker(n)\n  flag := n * 2 + cogid\n  repeat\n"}};
  EXPECT_EQ(RunToResult(files), 11u) << "twice 5, in cog 1";
}

TEST(SpinRunning, ObjectsWithTheirOwnVariables) {
  const Files files = {
      {"top.spin",
       "OBJ\n  c[2] : \"counter\"\n  d : \"counter\"\nPUB main\n  c[0].plus(3)\n  c[1].plus(4)\n  d.plus(c#DELTA)\n"
       "  c[1].plus(1)\n  long[$7FF0] := c[0].get * 10000 + c[1].get * 100 + d.get\n  long[$7FF4] := 1\n  repeat\n"},
      {"counter.spin", "CON\n  DELTA = 6\nVAR\n  long total\nPUB plus(n)\n  total += n\nPUB get\n  return total\n"},
  };
  EXPECT_EQ(RunToResult(files), 30506u);
}

// An object that two others name lies once, after the second of them, as
// the reference compiler places it; the first reaches it over the second,
// and each instance keeps its own variables.
TEST(SpinRunning, AnObjectSharedByTwoOthersLiesOnce) {
  const Files files = {
      {"top.spin",
       "OBJ\n  a : \"left\"\n  b : \"right\"\nPUB main\n"
       "  long[$7FF0] := a.get * 100 + b.get\n  long[$7FF4] := 1\n  repeat\n"},
      {"left.spin", "OBJ\n  c : \"counter\"\nPUB get\n  c.plus(2)\n  return c.get\n"},
      {"right.spin", "OBJ\n  c : \"counter\"\nPUB get\n  c.plus(5)\n  c.plus(5)\n  return c.get\n"},
      {"counter.spin", "VAR\n  long total\nPUB plus(n)\n  total += n\nPUB get\n  return total\n"},
  };
  EXPECT_EQ(RunToResult(files), 210u);
  const Compiled compiled = CompileFiles(files, "top.spin");
  ASSERT_TRUE(compiled.ok());
  const size_t top = 0x10;
  const size_t left = top + WordAt(compiled.binary, top + 8);
  const size_t right = top + WordAt(compiled.binary, top + 12);
  const size_t counter = right + WordAt(compiled.binary, right + 8);
  EXPECT_EQ(right, left + WordAt(compiled.binary, left)) << "right after left";
  EXPECT_EQ(counter, right + WordAt(compiled.binary, right)) << "the counter right after right, which names it last";
  EXPECT_EQ(left + WordAt(compiled.binary, left + 8), counter) << "left's entry reaches over right";
  EXPECT_EQ(compiled.binary.size(), counter + WordAt(compiled.binary, counter)) << "the counter is the last object";
}

}  // namespace
}  // namespace owlet::spin::test
