/*
 * Writes small files byte by byte and checks the lines that OpenSourceText and NextSourceLine make
 * of them. The Lines helper opens a file and reads until NextSourceLine returns false. One table
 * of line ends is run as single-byte text, as UTF-16 and once more in both forms for the line
 * numbers, so a new case there is covered in all of them. The remaining tests deal with
 * conversion, byte-order marks and paths that cannot be read.
 */
#include "listing/source_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/listing/scan_helpers.h"

namespace owlet {
namespace {

using testing::Utf16;
using testing::WriteTemp;

// The open is checked with EXPECT because ASSERT cannot be used in a function that returns a
// value.
std::vector<std::string> Lines(const std::string& path, std::vector<int>* numbers = nullptr) {
  SourceText text;
  EXPECT_EQ(OpenSourceText(path, text), FileRead::Ok);
  std::vector<std::string> lines;
  std::string line;
  while (NextSourceLine(text, line)) {
    lines.push_back(line);
    // The number is read after the call, so it belongs to the line just returned.
    if (numbers != nullptr) numbers->push_back(text.lineNumber);
  }
  return lines;
}

struct TerminatorCase {
  const char* name;
  // A std::string with an explicit length can hold the NUL case, 5 + 1 + 5 + 1 + 10 = 22 bytes; a
  // plain literal would end at the first NUL.
  std::string bytes;
  std::vector<std::string> lines;
  // The file's line each belongs to, as the assembler counts them: at CR,
  // LF and CR LF, not at a NUL.
  std::vector<int> numbers;
};

const std::vector<TerminatorCase>& TerminatorCases() {
  static const std::vector<TerminatorCase> cases = {
      {"cr", "org 0\r  nop\r  add a, b", {"org 0", "  nop", "  add a, b"}, {1, 2, 3}},
      {"lf", "org 0\n  nop\n  add a, b", {"org 0", "  nop", "  add a, b"}, {1, 2, 3}},
      {"crlf", "org 0\r\n  nop\r\n  add a, b", {"org 0", "  nop", "  add a, b"}, {1, 2, 3}},
      {"nul", std::string("org 0\0  nop\0  add a, b", 22), {"org 0", "  nop", "  add a, b"}, {1, 1, 1}},
      {"lone cr at the end", "org 0\r\n  nop\r", {"org 0", "  nop"}, {1, 2}},
      {"terminator at the end", "org 0\n  nop\n", {"org 0", "  nop"}, {1, 2}},
      {"empty lines", "org 0\n\n  nop\r\n\r\n", {"org 0", "", "  nop", ""}, {1, 2, 3, 4}},
      {"lf then cr are two", "org 0\n\r  nop", {"org 0", "", "  nop"}, {1, 2, 3}},
      {"cr cr", "org 0\r\r  nop", {"org 0", "", "  nop"}, {1, 2, 3}},
      {"only a terminator", "\n", {""}, {1}},
      {"empty file", "", {}, {}},
  };
  return cases;
}

TEST(SourceText, SplitsSingleByteLinesAtEveryTerminator) {
  for (const TerminatorCase& c : TerminatorCases()) {
    EXPECT_EQ(Lines(WriteTemp("a.spin", c.bytes)), c.lines) << c.name;
  }
}

// The zero high byte of each character must not be taken for a NUL terminator; only a whole zero
// unit cuts a line.
TEST(SourceText, SplitsUtf16LinesAlike) {
  for (const TerminatorCase& c : TerminatorCases()) {
    EXPECT_EQ(Lines(WriteTemp("a.spin", Utf16(c.bytes))), c.lines) << c.name;
  }
}

// The listing's rows are matched with the assembler's lines by these
// numbers: a NUL that cuts a line must not move the rows after it.
TEST(SourceText, CountsTheFilesLinesAsTheAssemblerDoes) {
  for (const TerminatorCase& c : TerminatorCases()) {
    for (bool utf16 : {false, true}) {
      std::vector<int> numbers;
      Lines(WriteTemp("a.spin", utf16 ? Utf16(c.bytes) : c.bytes), &numbers);
      EXPECT_EQ(numbers, c.numbers) << c.name << (utf16 ? " (UTF-16)" : "");
    }
  }
}

TEST(SourceText, ConvertsUtf16ToTheCodePage) {
  // "a€b", a CJK character, "é", a surrogate pair, CR LF, "x".
  const std::string bytes("\xFF\xFE" "a\0\xAC\x20" "b\0" "\x2D\x4E" "\xE9\0" "\x3D\xD8\x00\xDE" "\r\0\n\0" "x\0", 22);
  // The euro sign becomes 0x80, and the surrogate pair gives one question mark, not two. The
  // literal is split because "b" would otherwise be read as part of the hex escape.
  EXPECT_EQ(Lines(WriteTemp("a.spin", bytes)), (std::vector<std::string>{"a\x80" "b?\xE9?", "x"}));
}

TEST(SourceText, IgnoresAnOddByteAtTheEndOfUtf16) {
  EXPECT_EQ(Lines(WriteTemp("a.spin", Utf16("org 0\r\n  nop") + "x")),
            (std::vector<std::string>{"org 0", "  nop"}));
  // The stray byte must not start another line after a complete one.
  EXPECT_EQ(Lines(WriteTemp("b.spin", Utf16("org 0\r\n") + "x")), (std::vector<std::string>{"org 0"}));
  EXPECT_EQ(Lines(WriteTemp("c.spin", "\xFF\xFE" "x")), (std::vector<std::string>{}));
}

TEST(SourceText, ReadsSingleByteFromTheFirstByteWithoutAMark) {
  // A lone byte, and a big-endian mark, are single-byte text.
  EXPECT_EQ(Lines(WriteTemp("a.spin", "o")), (std::vector<std::string>{"o"}));
  EXPECT_EQ(Lines(WriteTemp("b.spin", "\xFE\xFFo")), (std::vector<std::string>{"\xFE\xFFo"}));
  EXPECT_EQ(Lines(WriteTemp("c.spin", "\xE9t\xE9")), (std::vector<std::string>{"\xE9t\xE9"}));
}

TEST(SourceText, RefusesMissingFilesAndFolders) {
  SourceText text;
  EXPECT_EQ(OpenSourceText("/nonexistent/owlet/a.spin", text), FileRead::Unreadable);
  // On POSIX a folder can be opened for reading although its bytes cannot be read, so it needs a
  // check of its own.
  EXPECT_EQ(OpenSourceText(::testing::TempDir(), text), FileRead::Unreadable);
}

}  // namespace
}  // namespace owlet
