// Inputs far past what a program can be are refused with a message, not
// followed until the stack or the memory runs out: a chain of objects each
// naming the next (the reference compiler's limit of 16 levels), a flat
// expression of 100,000 terms, 50 MB of statements (the reading stops once
// the methods cannot fit), and OBJ names that reach into other folders.

#include <gtest/gtest.h>

#include <string>

#include "tests/toolchain/spin/allocation_count.h"
#include "tests/toolchain/spin/spin_files.h"

namespace owlet::spin::test {
namespace {

std::string Errors(const Compiled& compiled) { return front::FormatDiagnostics(compiled.errors); }

TEST(BoundedInputs, AChainOfObjectsStopsAtSixteenLevels) {
  Files files;
  constexpr int kChain = 3000;
  for (int i = 0; i < kChain; ++i)
    files["o" + std::to_string(i) + ".spin"] = "OBJ\n  n : \"o" + std::to_string(i + 1) + "\"\nPUB f\n  n.f\n";
  files["o" + std::to_string(kChain) + ".spin"] = "PUB f\n";
  const Compiled compiled = CompileFiles(files, "o0.spin");
  EXPECT_FALSE(compiled.ok());
  EXPECT_EQ(Errors(compiled), "o15.spin:2: object \"o16\": object nesting exceeds the limit of 16 levels\n");
  files["o15.spin"] = "PUB f\n";
  EXPECT_TRUE(CompileFiles(files, "o0.spin").ok()) << "sixteen levels build";
}

TEST(BoundedInputs, AFlatExpressionOfAHundredThousandTerms) {
  std::string terms = "x";
  for (int i = 1; i < 100'000; ++i) terms += " + x";
  const Compiled compiled = CompileFiles({{"top.spin", "PUB main | x\n  x := " + terms + "\n"}}, "top.spin");
  EXPECT_EQ(Errors(compiled), "top.spin:1: the object is larger than the 32 KB of hub RAM: this method ends past it\n");
}

TEST(BoundedInputs, FiftyMegabytesOfStatementsAreReadOnlyUntilTheyCannotFit) {
  const std::string line = "  a := a + 1\n";
  SourceFile top{"top.spin", "top.spin", "PUB main | a\n"};
  top.bytes.reserve(50 << 20);
  while (top.bytes.size() + line.size() < (50 << 20)) top.bytes += line;
  const ObjectFinder none = [](const std::string&, const std::string&, SourceFile&, std::string&) { return false; };
  const AllocationCount count;
  const Compiled compiled = CompileProgram(top, none);
  EXPECT_EQ(Errors(compiled),
            "top.spin:32769: the methods go on past 32768 lines of code, more than hub RAM can hold: "
            "the rest is not read\n");
  // What the compiler held: the lines it read, not the 50 MB.
  EXPECT_LT(count.PeakBytes(), size_t{32} << 20);
}

TEST(BoundedInputs, ObjectNamesHoldNoFolders) {
  for (const char* name : {"../up", "/tmp/up", "sub/child", "sub\\child", "c:child"}) {
    SCOPED_TRACE(name);
    const Compiled compiled =
        CompileFiles({{"top.spin", std::string("OBJ\n  n : \"") + name + "\"\nPUB main\n"}, {"up.spin", "PUB f\n"}},
                     "top.spin");
    EXPECT_FALSE(compiled.ok());
    EXPECT_NE(Errors(compiled).find("top.spin:2: object \""), std::string::npos) << Errors(compiled);
    EXPECT_NE(Errors(compiled).find("a file's name holds no"), std::string::npos) << Errors(compiled);
  }
}

}  // namespace
}  // namespace owlet::spin::test
