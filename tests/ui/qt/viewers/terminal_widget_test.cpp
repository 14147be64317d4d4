#include "ui/qt/viewers/terminal_widget.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <vector>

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

}  // namespace
}  // namespace owlet
