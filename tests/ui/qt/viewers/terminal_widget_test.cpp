#include "ui/qt/viewers/terminal_widget.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <string>
#include <vector>

#include "ui/qt/viewers/viewer_qt.h"

namespace owlet {
namespace {

// The text as the model holds it, decoded from the single-byte code page;
// the area is the user's to read, not to edit.
TEST(TerminalWidget, ShowsTheModelsText) {
  Terminal model;
  AppendTerminalText(model, "n=1\rgrad \xB0\r");
  TerminalWidget widget(model, {});
  EXPECT_TRUE(widget.TextArea()->isReadOnly());
  EXPECT_EQ(widget.TextArea()->toPlainText(), QString::fromUtf8("n=1\ngrad \u00B0\n"));
  AppendTerminalText(model, "n=2\r");
  widget.ModelChanged();
  EXPECT_EQ(widget.TextArea()->toPlainText(), QString::fromUtf8("n=1\ngrad \u00B0\nn=2\n"));
}

// Clear is the model's to do: the button raises its event.
TEST(TerminalWidget, ClearRaisesItsEvent) {
  Terminal model;
  std::vector<Event> raised;
  TerminalWidget widget(model, [&](const Event& e) { raised.push_back(e); });
  EXPECT_EQ(widget.ClearButton()->text(), QString("Clear"));
  widget.ClearButton()->click();
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].kind, EventKind::Control);
  EXPECT_EQ(raised[0].window, WindowId::Terminal);
  EXPECT_EQ(raised[0].item, static_cast<int>(ControlId::TerminalClear));
}

// New text keeps the view at its end, unless the user scrolled back to read.
TEST(TerminalWidget, FollowsTheEndUnlessScrolledBack) {
  Terminal model;
  TerminalWidget widget(model, {});
  widget.resize(300, 120);
  widget.show();
  for (int i = 0; i < 100; ++i) AppendTerminalText(model, "line\r");
  widget.ModelChanged();
  QScrollBar* bar = widget.TextArea()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
  bar->setValue(3);
  AppendTerminalText(model, "more\r");
  widget.ModelChanged();
  EXPECT_EQ(bar->value(), 3);
}

// A program that prints without pause: the area takes only what is new and
// lets go of the lines the model no longer keeps, and after a Clear it
// starts again, always showing exactly the model's text.
TEST(TerminalWidget, ShowsWhatTheModelKeepsAsLinesComeAndGo) {
  Terminal model;
  TerminalWidget widget(model, {});
  const std::string line = std::string(97, 'y') + "\xE9\r";
  for (size_t i = 0; i < 3 * kTerminalKeptBytes / 100; ++i) {
    AppendTerminalText(model, std::to_string(i) + ":" + line);
    if (i % 97 == 0) widget.ModelChanged();
  }
  widget.ModelChanged();
  ASSERT_GT(model.Start, 0u) << "lines went off the front";
  EXPECT_EQ(widget.TextArea()->toPlainText(), QStringOfCp1252(model.Text));
  ClearTerminal(model);
  AppendTerminalText(model, "after\r");
  widget.ModelChanged();
  EXPECT_EQ(widget.TextArea()->toPlainText(), QString("after\n"));
  AppendTerminalText(model, "and on");
  widget.ModelChanged();
  EXPECT_EQ(widget.TextArea()->toPlainText(), QString("after\nand on"));
}

}  // namespace
}  // namespace owlet
