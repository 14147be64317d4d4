/*
 * Compares the text of FormatErrors and FormatListing, character for character, with what small
 * programs should give. Each test assembles a source held in the code and formats the resulting
 * Program, so a change of column widths or wording shows up here.
 */
#include <gtest/gtest.h>

#include "toolchain/pasm/pasm.h"

namespace owlet::pasm {
namespace {

TEST(Format, ErrorsAreFileLineMessage) {
  Program program = Assemble("DAT\n  mov a, #1\n\n  jmp #b\n");
  EXPECT_EQ(FormatErrors(program, "dir/blink.spin"),
            "dir/blink.spin:2: undefined symbol 'a'\n"
            "dir/blink.spin:4: undefined symbol 'b'\n");
}

TEST(Format, ListingShowsAddressesOffsetsAndCode) {
  Program program = Assemble(
      "CON\n"
      "  N = 2\n"
      "DAT\n"
      "        org 0\n"
      "start   mov t, #N  ' go\n"
      "        byte 1, 2\n"
      "t       long 5, 6, 7, 8, 9\n"
      "        res 2\n");
  ASSERT_TRUE(program.ok()) << FormatErrors(program, "t");
  // The columns are cog address, hub offset, code and source, the numbers in hex. Two bytes at
  // 0004 are padded to 0008 before t, and the fifth long wraps to a row without a cog address. In
  // A0FC0402 the destination t = 2 sits from bit 9 up (0x400) and the source is N = 2.
  EXPECT_EQ(FormatListing(program),
            "    0000                                       DAT\n"
            "    0000                                               org 0\n"
            "000 0000  A0FC0402                             start   mov t, #N  ' go\n"
            "001 0004  01 02                                        byte 1, 2\n"
            "002 0008  00000005 00000006 00000007 00000008  t       long 5, 6, 7, 8, 9\n"
            "    0018  00000009\n"
            "007 001C                                               res 2\n");
}

// A statement that a comment carries onto later lines is listed at the line
// it starts on; the lines the comment covers have no code.
TEST(Format, ListingKeepsAStatementAtItsFirstLine) {
  Program program = Assemble(
      "DAT\n"
      "        mov a, {\n"
      "          } #1\n"
      "a       long 2\n");
  ASSERT_TRUE(program.ok()) << FormatErrors(program, "t");
  EXPECT_EQ(FormatListing(program),
            "    0000                                       DAT\n"
            "000 0000  A0FC0201                                     mov a, {\n"
            "    0004                                                 } #1\n"
            "001 0004  00000002                             a       long 2\n");
}

}  // namespace
}  // namespace owlet::pasm
