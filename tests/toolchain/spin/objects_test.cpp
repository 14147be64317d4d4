// Objects and their children: each distinct child once after its parent,
// the object table's offsets and VAR offsets, calls into children and
// object arrays, their constants, and the header that starts the program.

#include <gtest/gtest.h>

#include "toolchain/image/image_header.h"
#include "toolchain/image/program_image.h"
#include "tests/toolchain/spin/spin_files.h"

namespace owlet::spin::test {
namespace {

const Files kFamily = {
    {"top.spin",
     "OBJ\n  a : \"child\"\n  b[2] : \"child\"\n  c : \"other\"\nVAR\n  long tv\n"
     "PUB main | x\n  a.f(1)\n  b[1].f(2)\n  x := c#K\n  x := a#K + 1\n"},
    {"child.spin", "CON\n  K = 3\nVAR\n  long cv[2]\nPUB f(p)\n  cv := p\n"},
    {"other.spin", "CON\n  K = 7\nVAR\n  byte ob\nPUB g\n  ob := 1\n"},
};

TEST(SpinObjects, ChildrenFollowTheirParentOnceEachWithTheirVariablesAfterIt) {
  const Compiled compiled = CompileFiles(kFamily, "top.spin");
  ASSERT_TRUE(compiled.ok()) << front::FormatDiagnostics(compiled.errors);
  const std::vector<uint8_t>& image = compiled.binary;
  std::string error;
  ASSERT_TRUE(image::CheckProgramImage(image, image::ImageKind::kBinary, error)) << error;
  const image::ImageHeader h = image::ReadImageHeader(image);
  const size_t top = h.pbase;
  // The top object: 48 bytes, one method, four instances.
  EXPECT_EQ(WordAt(image, top), 48);
  EXPECT_EQ(image[top + 2], 2);
  EXPECT_EQ(image[top + 3], 4);
  EXPECT_EQ(WordAt(image, top + 4), 24) << "main after the header and the five entries";
  EXPECT_EQ(WordAt(image, top + 6), 4) << "its local x";
  struct Entry {
    uint16_t object, var;
  };
  const Entry entries[] = {{48, 4}, {48, 12}, {48, 20}, {60, 28}};  // a, b[0], b[1], c
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(WordAt(image, top + 8 + 4 * k), entries[k].object);
    EXPECT_EQ(WordAt(image, top + 10 + 4 * k), entries[k].var);
  }
  // a#K + 1 is an add at run time, as the reference compiler writes it.
  EXPECT_EQ(FirstMethodCode(image, 20), Hex("01 36 06 02 01  01 37 00 36 07 03 01  37 22 65  37 21 36 EC 65"));
  // child.spin once, then other.spin: each 12 bytes.
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + top + 48, image.begin() + top + 60),
            Hex("0C 00 02 00  08 00 00 00  64 41 32 00"));
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + top + 60, image.begin() + top + 72),
            Hex("0C 00 02 00  08 00 00 00  36 89 00 32"));
  EXPECT_EQ(h.vbase, top + 72);
  EXPECT_EQ(h.dbase, h.vbase + 32 + 8) << "VAR: 4 + 3 * 8 + 4 bytes";
  EXPECT_EQ(h.pcurr, top + 24);
  EXPECT_EQ(h.dcurr, h.dbase + 8);
  EXPECT_EQ(image.size(), h.vbase);
}

// The first PUB method starts the program, wherever PRI methods stand; its
// parameters and locals make its frame.
TEST(SpinObjects, TheFirstPubStartsWithItsFrame) {
  const Compiled compiled =
      CompileFiles({{"top.spin", "PRI helper\nPUB main(a, b) | c[3]\n  helper\nPUB more\n"}}, "top.spin");
  ASSERT_TRUE(compiled.ok()) << front::FormatDiagnostics(compiled.errors);
  const std::vector<uint8_t>& image = compiled.binary;
  const image::ImageHeader h = image::ReadImageHeader(image);
  EXPECT_EQ(image[h.pbase + 2], 4) << "three methods";
  EXPECT_EQ(WordAt(image, h.pbase + 6), 12) << "main's locals";
  EXPECT_EQ(h.pcurr, h.pbase + WordAt(image, h.pbase + 4)) << "main is method 1";
  EXPECT_EQ(FirstMethodCode(image, 3), Hex("01 05 03")) << "helper is method 3, after the PUBs";
  EXPECT_EQ(h.dcurr, h.dbase + 4 + 8 + 12);
  EXPECT_EQ(h.clockHz, 12'000'000u) << "no clock named: RCFAST";
  EXPECT_EQ(h.clockMode, 0x00);
}

TEST(SpinObjects, AProgramIsASourceWithMethods) {
  const std::pair<const char*, bool> sources[] = {
      {"PUB main\n", true},
      {"CON\n  x = 1\nPRI go\n", true},
      {"DAT\n  org 0\nloop jmp #loop\n", false},
      {"' PUB main\nDAT\n  long 0\n", false},
      {"{ PUB main }\nDAT\n  long 0\n", false},
  };
  for (const auto& [source, methods] : sources) EXPECT_EQ(HasMethods(source), methods) << source;
}

}  // namespace
}  // namespace owlet::spin::test
