// The preprocessor as the reference compiler has it: directives in the
// first column, names replaced outside strings (by their text as it was
// when defined), lines kept in number, and what is not a directive left
// alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolchain/front/preprocess.h"

namespace owlet::front {
namespace {

std::string Preprocessed(const std::string& text, std::vector<Diagnostic>& errors) {
  std::string storage;
  return std::string(Preprocess(text, storage, errors));
}

TEST(Preprocess, KeepsLinesReplacesNamesAndChoosesParts) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"PUB main\n  x := 1\n", "PUB main\n  x := 1\n"},  // no directive: the text as it is
      {"#define K 7\nx := K + \"K\" + K1 ' K\n", "\nx := 7 + \"K\" + K1 ' K\n"},
      {"#define X 5\n#define Y X+1\ny := Y\n#undef X\nx := X\n", "\n\ny := 5+1\n\nx := X\n"},
      // A text's names are replaced when it is defined, and not again.
      {"#define A B\n#define B A\nq := A\n", "\n\nq := B\n"},
      {"#define X 1\n#define Y X\n#define X X+2\ny := Y + X\n", "\n\n\ny := 1 + 1+2\n"},
      {"#define A\n#ifdef A\n#ifdef B\n1\n#elseifdef A\n2\n#else\n3\n#endif\n#else\n4\n#endif\n",
       "\n\n\n\n\n2\n\n\n\n\n\n\n"},
      {"#ifndef __SPIN__\nno\n#else\nyes\n#endif\r\n", "\n\n\nyes\n\r\n"},
      {"CON\n#0, RED, GREEN\n  #define Z 1\n#definedX\n", "CON\n#0, RED, GREEN\n  #define Z 1\n#definedX\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<Diagnostic> errors;
    EXPECT_EQ(Preprocessed(c.text, errors), c.result);
    EXPECT_TRUE(errors.empty()) << FormatDiagnostics(errors, "t");
  }
}

// Each name of 200,000 is defined as the next, not yet defined: the first
// stands for the second alone, however long the chain (no replacement of a
// replacement, which would go as deep as the chain).
TEST(Preprocess, AChainOfDefinesIsReplacedOnce) {
  constexpr int kChain = 200'000;
  std::string text;
  for (int i = 0; i < kChain; ++i) text += "#define A" + std::to_string(i) + " A" + std::to_string(i + 1) + "\n";
  text += "x := A0\n";
  std::vector<Diagnostic> errors;
  EXPECT_EQ(Preprocessed(text, errors), std::string(kChain, '\n') + "x := A1\n");
  EXPECT_TRUE(errors.empty()) << FormatDiagnostics(errors, "t");
}

TEST(Preprocess, ReportsWhatItCannotDo) {
  std::vector<Diagnostic> errors;
  Preprocessed("#else\n#ifdef A\n#else\n#else\n#endif\n#endif\n#define\n#error stop here\n#include \"x\"\n#ifdef B\n",
      errors);
  EXPECT_EQ(FormatDiagnostics(errors, "t"),
            "t:1: #else without #ifdef\n"
            "t:4: #else without #ifdef\n"
            "t:6: #endif without #ifdef\n"
            "t:7: #define needs a name, not ''\n"
            "t:8: #error stop here\n"
            "t:9: #include is not supported: name the file as an OBJ child\n"
            "t:10: #ifdef without #endif\n");
}

}  // namespace
}  // namespace owlet::front
