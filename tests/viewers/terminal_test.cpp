#include "viewers/terminal.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_program.h"

namespace owlet {
namespace {

using testing::TestProgram;

// What the program's bytes become: lines end at CR, LF or CR LF, also when
// the pair is split between two reports; tabs stay, other control bytes and
// NUL show nothing; bytes above 127 are the single-byte text they are.
TEST(Terminal, LineEndsAndControlBytes) {
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
    std::string text;
  };
  const Case cases[] = {
      {"Spin's CR", {"n=1\rn=2\r"}, "n=1\nn=2\n"},
      {"C's LF", {"a\nb\n"}, "a\nb\n"},
      {"CR LF is one line end", {"a\r\nb\r\n"}, "a\nb\n"},
      {"CR LF split between reports", {"a\r", "\nb"}, "a\nb"},
      {"two CRs are two line ends", {"a\r\rb"}, "a\n\nb"},
      {"LF CR is two", {"a\n\rb"}, "a\n\nb"},
      {"tabs stay, the rest goes", {std::string("x\ty\x01\x07\x1B[2Jz", 11)}, "x\ty[2Jz"},
      {"high bytes stay", {"\xB0" "C \xE9"}, "\xB0" "C \xE9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Terminal t;
    for (const std::string& piece : c.pieces) AppendTerminalText(t, piece);
    EXPECT_EQ(t.Text, c.text);
  }
}

// The text is kept whether the window is open or not, across its opening,
// and until Clear; when too much has come, whole lines from the start go.
TEST(Terminal, KeepsTheTextUntilClearedAndTheNewestWhenFull) {
  TestProgram p;
  Terminal t;
  p.ui.Watch(t.TextChanged, ModelId::Terminal);
  AppendTerminalText(t, "before the window\r");
  EXPECT_FALSE(p.ui.IsOpen(WindowId::Terminal));
  OpenTerminal(p.cx, t);
  EXPECT_TRUE(p.ui.IsOpen(WindowId::Terminal));
  EXPECT_EQ(p.ui.windows[WindowId::Terminal].title, "Terminal");
  EXPECT_EQ(t.Text, "before the window\n");
  EXPECT_EQ(p.ui.modelChanges[ModelId::Terminal], 2) << "the append and the opening";

  const std::string line = std::string(99, 'x') + "\r";
  for (size_t i = 0; i < kTerminalKeptBytes / 100 + 10; ++i) AppendTerminalText(t, line);
  EXPECT_LE(t.Text.size(), kTerminalKeptBytes);
  EXPECT_GT(t.Text.size(), kTerminalKeptBytes - 100);
  EXPECT_EQ(t.Text.substr(0, 100), std::string(99, 'x') + "\n") << "whole lines only";
  EXPECT_EQ(t.Start + t.Text.size(), (kTerminalKeptBytes / 100 + 10) * 100 + 18) << "Start counts what went";

  ClearTerminal(t);
  EXPECT_TRUE(t.Text.empty());
  EXPECT_EQ(t.Start, 0u);
  EXPECT_EQ(t.Clears, 1u);
  AppendTerminalText(t, "\nafter");
  EXPECT_EQ(t.Text, "\nafter") << "a Clear forgets a CR before it";
}

TEST(Terminal, OpensOnTopWhenTheViewersAre) {
  for (bool onTop : {false, true}) {
    TestProgram p;
    Terminal t;
    p.cx.menu.SetChecked(MenuId::ViewersOnTop, onTop);
    OpenTerminal(p.cx, t);
    EXPECT_EQ(p.ui.windows[WindowId::Terminal].topmost, onTop);
  }
}

}  // namespace
}  // namespace owlet
