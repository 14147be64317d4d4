// Inputs far past what a program can be are refused with a message, not
// followed until the stack or the memory runs out: a chain of objects each
// naming the next (the reference compiler's limit of 16 levels), a flat
// expression of 100,000 terms, 50 MB of statements (the reading stops once
// the methods cannot fit), the variables of arrays of objects past hub RAM,
// and OBJ names that reach into other folders.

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

// Arrays of objects multiply their children's variables: five levels of
// them name 2^32 bytes, which must be refused where the sum first passes
// hub RAM (c.spin, as the reference compiler says), never wrap to a small
// total that seems to fit.
TEST(BoundedInputs, VariablesOfObjectArraysPastHubRamAreRefused) {
  Files files = {{"f.spin", "VAR\n  long x\nPUB m\n  x := 1\n"}};
  const char* chain[][3] = {{"top", "b", "128"}, {"b", "c", "128"}, {"c", "d", "128"}, {"d", "e", "128"}, {"e", "f", "4"}};
  for (const auto& [parent, child, count] : chain)
    files[std::string(parent) + ".spin"] =
        std::string("OBJ\n  a[") + count + "] : \"" + child + "\"\nPUB m\n  a[1].m\n";
  const Compiled compiled = CompileFiles(files, "top.spin");
  EXPECT_FALSE(compiled.ok());
  EXPECT_TRUE(compiled.binary.empty());
  EXPECT_EQ(Errors(compiled),
            "c.spin: too much variable space: the VAR of the object and of its objects' instances take 262144 bytes, "
            "more than the 32 KB of hub RAM\n");
}

// 32 KB of variables are no fault of the VAR; a long more is.
TEST(BoundedInputs, VariableSpaceEndsAtHubRam) {
  const std::pair<const char*, const char*> cases[] = {
      {"OBJ\n  a[4] : \"f\"\nPUB m\n  a.m\n", "top.spin: the program, its variables and its stack"},
      {"OBJ\n  a[4] : \"f\"\nVAR\n  byte y\nPUB m\n  a.m\n", "top.spin: too much variable space"},
  };
  for (const auto& [top, says] : cases) {
    SCOPED_TRACE(top);
    const Compiled compiled = CompileFiles({{"top.spin", top}, {"f.spin", "VAR\n  long x[2048]\nPUB m\n  x := 1\n"}},
                                           "top.spin");
    EXPECT_EQ(Errors(compiled).rfind(says, 0), 0u) << Errors(compiled);
  }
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
