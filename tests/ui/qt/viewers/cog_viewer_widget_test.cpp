/*
 * Checks the Qt widget of the COG RAM viewer together with its model. State flows from CogImage
 * through RefreshCogViewer into the model, and from there through ModelChanged into the Qt
 * controls. Input flows back: the widget writes the user's choice or text into the model, raises
 * an event, and the fixture runs the handler and shows the model again. A test that writes the
 * state or the model directly makes those calls itself, in that order. Tests that depend on focus,
 * scrolling or visible sizes show the window first.
 */
#include "ui/qt/viewers/cog_viewer_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/qt/viewers/typing.h"
#include "core/windows.h"
#include "tests/support/test_program.h"
#include "text/number_text.h"

namespace owlet {
namespace {

using testing::TestProgram;
using testing::TypeCharacter;

// An event with the model as it stood before the handler ran. It is copied because handlers change
// the model: CogUpdate empties the value field, so a later look would miss the text the widget had
// stored for it.
struct Raised {
  Event event;
  int selectedRow;         // the model's, when the event was raised
  std::string valueField;  // likewise
};

// An open COG RAM viewer whose events are handled as the dispatcher does:
// the model's handler runs, then the widget shows the model again.
struct CogWindow {
  TestProgram p;
  Listing listing;
  CogViewer model;
  std::vector<Raised> raised;
  // Declared last, so it is destroyed first, while the model it works on and the vector its
  // callback fills still exist.
  std::unique_ptr<CogViewerWidget> widget;

  // Opens the model before building the widget, which places its controls from the model's
  // rectangles on creation.
  CogWindow() {
    listing.Rows.push_back(ListingRow{"", "        org 0", false, {}, {}});
    // The text holds Windows-1252 bytes, \xE9 being é, so a test can tell whether the widget
    // decodes them.
    listing.Rows.push_back(ListingRow{"", "\xE9t\xE9    mov a, b", false, {}, {}});
    // Ties COG address 12 to listing row 1, counted from 0, which gives row 12 of the viewer its
    // label.
    p.st().LineMap[12] = 1;
    OpenCogViewer(p.cx, model, listing);
    // An event raised during this construction would reach Handle while widget is still null, so
    // building the widget must raise none.
    widget = std::make_unique<CogViewerWidget>(model, [this](const Event& e) { Handle(e); });
    widget->resize(381, 316);
  }

  // Records first, then handles, then shows. ModelChanged runs even for an item without a handler,
  // and it must raise nothing itself, or Handle would be entered again from within.
  void Handle(const Event& e) {
    raised.push_back({e, model.SelectedRow, model.ValueField});
    switch (static_cast<ControlId>(e.item)) {
      case ControlId::CogList: CogListEvent(p.cx, model); break;
      case ControlId::CogValueField: CogValueFocus(model); break;
      case ControlId::CogUpdate: CogUpdate(p.cx, model, listing); break;
      default: break;
    }
    widget->ModelChanged();
  }

  // Waits until the window is active, as focus events depend on it. A failed ASSERT_TRUE leaves
  // only this function: the test is marked as failed but carries on.
  void Show() {
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget.get()));
  }

  QModelIndex Cell(int row, int column) const { return widget->List()->model()->index(row, column); }
  QString Text(int row, int column) const { return Cell(row, column).data().toString(); }
  // An invalid QVariant means that the cell has no background of its own.
  QVariant Background(int row, int column) const { return Cell(row, column).data(Qt::BackgroundRole); }

  // Scrolls first, because the click goes to a point in the viewport, and a row out of view has
  // its rectangle outside it.
  void ClickRow(int row) {
    QTableView* list = widget->List();
    list->scrollTo(Cell(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(Cell(row, 0)).center());
  }
};

TEST(CogViewerWidget, ControlsStandAtTheModelsRectanglesAtCreationAndAfterALayout) {
  CogWindow w;
  EXPECT_EQ(w.widget->List()->geometry(), QRect(5, 5, 371, 265));
  EXPECT_EQ(w.widget->UpdateButton()->geometry(), QRect(286, 285, 70, 25));
  EXPECT_EQ(w.widget->BitRuler()->geometry(), QRect(7, 275, 275, 15));
  EXPECT_EQ(w.widget->ValueField()->geometry(), QRect(4, 291, 274, 19));

  // Only the recorded window geometry changes, not the widget's size; the layout works from the
  // record. The new places are not the old ones shifted: the list leaves 316 - 265 = 51 pixels of
  // height at creation, but 500 - 453 = 47 after the layout.
  w.p.ui.windows[WindowId::CogViewer].geometry = {613, 133, 400, 500};
  LayoutCogViewer(w.p.cx, w.model);
  w.widget->ModelChanged();
  EXPECT_EQ(w.widget->List()->geometry(), QRect(5, 5, 390, 453));
  EXPECT_EQ(w.widget->UpdateButton()->geometry(), QRect(286, 472, 70, 25));
  EXPECT_EQ(w.widget->BitRuler()->geometry(), QRect(7, 461, 275, 15));
  EXPECT_EQ(w.widget->ValueField()->geometry(), QRect(4, 477, 274, 19));
}

TEST(CogViewerWidget, StaticTextsAndTheListsColumns) {
  CogWindow w;
  // The last digits of the bit numbers 31 down to 0: 31 gives 1, 30 gives 0, 29 gives 9.
  EXPECT_EQ(w.widget->BitRuler()->text(), "10987654321098765432109876543210");
  EXPECT_TRUE(w.widget->BitRuler()->alignment() & Qt::AlignLeft);
  EXPECT_EQ(w.widget->UpdateButton()->text(), "Update");
  EXPECT_EQ(w.widget->ValueField()->text(), "");
  QTableView* list = w.widget->List();
  EXPECT_TRUE(list->showGrid());
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
  // The selected row stays marked while the value field has the focus.
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    EXPECT_EQ(list->palette().color(QPalette::Inactive, role), list->palette().color(QPalette::Active, role));
  const struct {
    const char* title;
    int width;
  } columns[] = {{"Addr", 45}, {"Value", 100}, {"Label", 110}};
  ASSERT_EQ(list->model()->columnCount(), 3);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(list->model()->headerData(c, Qt::Horizontal).toString(), columns[c].title);
    // Value grows where the substitute font needs more for its widest text.
    if (c == 1) {
      EXPECT_GE(list->horizontalHeader()->sectionSize(c), columns[c].width);
      // No single long shows this text, since $FFFFFFFF goes with -1 and -2147483648 with
      // $80000000. It joins the longest form of both parts as an upper bound.
      EXPECT_GT(list->horizontalHeader()->sectionSize(c),
                QFontMetrics(list->font()).horizontalAdvance("$FFFFFFFF    -2147483648"));
    } else {
      EXPECT_EQ(list->horizontalHeader()->sectionSize(c), columns[c].width);
    }
  }
}

// At the built size the field shows all 32 bits of a long, bit 31 first, and
// each digit stands under its bit number: the cursor's places between the
// field's digits fall on the places between the ruler's.
TEST(CogViewerWidget, TheValueFieldsBitsStandUnderTheRulerAtTheBuiltSize) {
  CogWindow w;
  const Geometry built = CreationGeometry(WindowId::CogViewer);
  w.widget->resize(built.Width, built.Height);
  // Bits 31 and 0 are set, so a digit lost at either end of the field would show in the text.
  w.p.st().CogImage[12] = 0x80000001;
  RefreshCogViewer(w.p.cx, w.model, w.listing);
  // CogListEvent fills the value field from the selected row, so the refresh and the selection
  // have to come before it.
  w.model.SelectedRow = 12;
  CogListEvent(w.p.cx, w.model);
  w.widget->ModelChanged();
  w.Show();
  QLineEdit* field = w.widget->ValueField();
  QLabel* ruler = w.widget->BitRuler();
  ASSERT_EQ(field->text(), "10000000000000000000000000000001");
  // With the cursor at the end, a field too narrow for its text would scroll and push the first
  // digits out of view, which the checks below would catch.
  field->setCursorPosition(32);  // where a click at the end puts it

  const QFontMetrics metrics(ruler->font());
  const QString numbers = ruler->text();
  // A QLabel's indent is negative when unset, which counts as 0 here.
  const int rulerLeft = ruler->contentsRect().left() + std::max(0, ruler->indent());
  const int quarter = std::max(1, metrics.horizontalAdvance(u'0') / 4);
  // 32 digits have 33 cursor places. cursorPositionAt picks the nearest one, so testing a quarter
  // digit to both sides limits the offset between ruler and field: with digits 8 pixels wide, the
  // points lie 2 pixels either side of the ruler's place, and the answer would change 4 pixels
  // from the field's own.
  for (int k = 0; k <= 32; ++k) {
    SCOPED_TRACE(::testing::Message() << "between digits " << k - 1 << " and " << k);
    const QPoint inRuler(rulerLeft + metrics.horizontalAdvance(numbers.left(k)), 7);
    const QPoint between = field->mapFrom(w.widget.get(), ruler->mapTo(w.widget.get(), inRuler));
    EXPECT_GT(between.x(), 0);
    EXPECT_LT(between.x(), field->width()) << "the field shows all 32 digits";
    const int y = field->height() / 2;
    EXPECT_EQ(field->cursorPositionAt(QPoint(between.x() - quarter, y)), k);
    EXPECT_EQ(field->cursorPositionAt(QPoint(between.x() + quarter, y)), k);
  }
}

// At the window's built size, in the list font it is opened with, the three
// columns stand side by side inside the list, each as wide as its texts.
TEST(CogViewerWidget, EveryColumnIsVisibleAtTheBuiltSize) {
  CogWindow w;
  const Geometry built = CreationGeometry(WindowId::CogViewer);
  w.widget->resize(built.Width, built.Height);
  w.Show();
  QTableView* list = w.widget->List();
  const QFontMetrics metrics(list->font());
  const struct {
    const char* widest;  // the widest text the column shows
    int least;           // the width it was made with
  } columns[] = {{"1FF", 45}, {"$FFFFFFFF    -2147483648", 100}, {"OUTA", 110}};
  // The vertical scroll bar takes width from the viewport, so the columns must fit in what it
  // leaves.
  EXPECT_TRUE(list->verticalScrollBar()->isVisible());
  EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "the list scrolls sideways";
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(::testing::Message() << "column " << c);
    const int left = list->columnViewportPosition(c);
    EXPECT_GE(left, 0);
    EXPECT_LE(left + list->columnWidth(c), list->viewport()->width());
    EXPECT_GE(list->columnWidth(c), columns[c].least);
    EXPECT_GT(list->columnWidth(c), metrics.horizontalAdvance(columns[c].widest));
  }
}

TEST(CogViewerWidget, ListShowsTheModelsRowsDecodedFromWindows1252) {
  CogWindow w;
  w.p.st().CogImage[12] = 0x80000000;
  w.p.st().CogImage[0x1F6] = 0xFFFFFFFF;
  RefreshCogViewer(w.p.cx, w.model, w.listing);
  w.widget->ModelChanged();
  ASSERT_EQ(w.widget->List()->model()->rowCount(), 512);
  for (int row = 0; row < 512; ++row) {
    const CogRow& r = w.model.Rows[static_cast<size_t>(row)];
    // toStdString gives UTF-8, which equals the model's bytes for ASCII text such as addresses and
    // values. The label with é is checked on its own below.
    ASSERT_EQ(w.Text(row, 0).toStdString(), r.Addr) << row;
    ASSERT_EQ(w.Text(row, 1).toStdString(), r.Value) << row;
  }
  EXPECT_EQ(w.Text(12, 1), "$80000000    -2147483648");
  EXPECT_EQ(w.Text(12, 2), QString::fromUtf8("\u00e9t\u00e9 "));
  EXPECT_EQ(w.Text(0x1F6, 0), "1F6");
  EXPECT_EQ(w.Text(0x1F6, 1), "$FFFFFFFF    -1");
  EXPECT_EQ(w.Text(0x1F6, 2), "DIRA");
}

TEST(CogViewerWidget, ValueCellsTakeTheModelsBackgroundsAndARefreshKeepsTheSelection) {
  CogWindow w;
  w.Show();
  w.widget->List()->verticalScrollBar()->setValue(50);
  // Sets the state that the next refresh is compared with. Nothing changes between here and the
  // background check below, so no value cell is coloured there.
  RefreshCogViewer(w.p.cx, w.model, w.listing);
  w.widget->ModelChanged();
  EXPECT_EQ(w.widget->List()->verticalScrollBar()->value(), 50);
  w.ClickRow(100);
  ASSERT_EQ(w.model.SelectedRow, 100);
  const int scrolled = w.widget->List()->verticalScrollBar()->value();
  ASSERT_GT(scrolled, 0);
  for (int row = 0; row < 512; ++row) EXPECT_FALSE(w.Background(row, 1).isValid()) << row;

  // Two longs change between refreshes: the ordinary value turns its cell green and the break
  // instruction turns its cell red, while row 21, left alone, stays plain.
  w.p.st().CogImage[20] = 7;
  w.p.st().CogImage[30] = BREAK_INSTRUCTION;
  RefreshCogViewer(w.p.cx, w.model, w.listing);
  w.widget->ModelChanged();
  EXPECT_EQ(w.Background(20, 1).value<QBrush>().color(), QColor(195, 250, 195));
  EXPECT_EQ(w.Background(30, 1).value<QBrush>().color(), QColor(255, 175, 174));
  for (int column : {0, 2}) {
    EXPECT_FALSE(w.Background(20, column).isValid());
    EXPECT_FALSE(w.Background(30, column).isValid());
  }
  EXPECT_FALSE(w.Background(21, 1).isValid());
  EXPECT_EQ(w.Text(20, 1), "$00000007    7");
  EXPECT_TRUE(w.widget->List()->selectionModel()->isRowSelected(100, QModelIndex()));
  EXPECT_EQ(w.widget->List()->verticalScrollBar()->value(), scrolled);
}

TEST(CogViewerWidget, SelectingARowRaisesCogListWithTheSelectedRowSet) {
  CogWindow w;
  w.p.st().CogImage[5] = 0x80000000;
  w.p.st().CogImage[6] = 5;
  RefreshCogViewer(w.p.cx, w.model, w.listing);
  w.widget->ModelChanged();
  w.Show();

  w.ClickRow(5);
  ASSERT_FALSE(w.raised.empty());
  // The number of events for one click is left open, but each must already find row 5 in the
  // model, so the widget has to write SelectedRow before it raises.
  for (const Raised& r : w.raised) {
    EXPECT_EQ(r.event.kind, EventKind::Control);
    EXPECT_EQ(r.event.window, WindowId::CogViewer);
    EXPECT_EQ(r.event.item, static_cast<int>(ControlId::CogList));
    EXPECT_EQ(r.selectedRow, 5);
  }
  EXPECT_EQ(w.widget->ValueField()->text(), "10000000000000000000000000000000");

  w.raised.clear();
  QTest::keyClick(w.widget->List(), Qt::Key_Down);
  ASSERT_FALSE(w.raised.empty());
  EXPECT_EQ(w.raised.back().selectedRow, 6);
  EXPECT_EQ(w.widget->ValueField()->text(), "00000000000000000000000000000101");
}

TEST(CogViewerWidget, FocusOnTheValueFieldRaisesGotFocus) {
  CogWindow w;
  w.Show();
  // Moves the focus to the list first, so that the click on the field is a real change of focus.
  // The events of this click are then cleared.
  w.ClickRow(3);
  w.raised.clear();

  QTest::mouseClick(w.widget->ValueField(), Qt::LeftButton);
  ASSERT_EQ(w.raised.size(), 1u);
  EXPECT_EQ(w.raised[0].event.item, static_cast<int>(ControlId::CogValueField));
  EXPECT_EQ(w.raised[0].event.sub, ControlSub::GotFocus);
  EXPECT_EQ(w.widget->ValueField()->text(), "=");
}

TEST(CogViewerWidget, TypingStoresTheTextWithoutAnEventAndUpdateRaisesCogUpdate) {
  CogWindow w;
  w.Show();
  QLineEdit* field = w.widget->ValueField();
  // The focus handler puts "=" into the field, which is why the stored text below starts with it.
  QTest::mouseClick(field, Qt::LeftButton);
  w.raised.clear();

  QTest::keyClicks(field, "$1f ");
  TypeCharacter(field, Qt::Key_Eacute, QString::fromUtf8("\u00e9"));
  EXPECT_TRUE(w.raised.empty());
  EXPECT_EQ(w.model.ValueField, "=$1f \xE9");

  QTest::mouseClick(w.widget->UpdateButton(), Qt::LeftButton);
  ASSERT_EQ(w.raised.size(), 1u);
  EXPECT_EQ(w.raised[0].event.item, static_cast<int>(ControlId::CogUpdate));
  EXPECT_EQ(w.raised[0].valueField, "=$1f \xE9");
  EXPECT_EQ(field->text(), "");  // Update empties the field
}

TEST(CogViewerWidget, UpdateStoresATextThatWasNotTyped) {
  CogWindow w;
  // setText emits textChanged but not textEdited, so storing on typing alone would miss this text.
  // The widget has to store the field's text before it raises CogUpdate.
  w.widget->ValueField()->setText("=12");
  QTest::mouseClick(w.widget->UpdateButton(), Qt::LeftButton);
  ASSERT_EQ(w.raised.size(), 1u);
  EXPECT_EQ(w.raised[0].valueField, "=12");
}

TEST(CogViewerWidget, ShowingTheModelRaisesNothing) {
  CogWindow w;
  w.Show();
  w.model.SelectedRow = 40;
  w.model.ValueField = "=\xE9";
  w.widget->ModelChanged();
  EXPECT_TRUE(w.raised.empty());
  EXPECT_TRUE(w.widget->List()->selectionModel()->isRowSelected(40, QModelIndex()));
  EXPECT_EQ(w.widget->ValueField()->text(), QString::fromUtf8("=\u00e9"));

  // -1 stands for no selected row and must clear the selection that row 40 left in the list.
  w.model.SelectedRow = -1;
  w.widget->ModelChanged();
  EXPECT_TRUE(w.raised.empty());
  EXPECT_FALSE(w.widget->List()->selectionModel()->hasSelection());
}

TEST(CogViewerWidget, TheListTakesTheListingFontAndTheOtherControlsTheDefault) {
  TestProgram p;
  // Set before OpenCogViewer, so that the size is in place when the model and the widget are made.
  p.st().ListingFont.size = 14;
  Listing listing;
  CogViewer model;
  OpenCogViewer(p.cx, model, listing);
  CogViewerWidget widget(model, {});
  const QFont font = widget.List()->font();
  EXPECT_EQ(font.family(), "Parallax");
  EXPECT_EQ(font.pointSize(), 14);
  // QFont gives the family that was asked for, while QFontInfo describes the font in use. A
  // substitute must be fixed-pitch too.
  EXPECT_TRUE(QFontInfo(font).fixedPitch());
  // The ruler and the field keep the default face, in one size in which the
  // ruler's 32 digits fit over the field.
  EXPECT_EQ(widget.ValueField()->font().family(), QApplication::font().family());
  EXPECT_EQ(widget.BitRuler()->font(), widget.ValueField()->font());
  EXPECT_LE(widget.BitRuler()->font().pointSizeF(), QApplication::font().pointSizeF());
  EXPECT_LE(QFontMetrics(widget.BitRuler()->font()).horizontalAdvance(widget.BitRuler()->text()),
            widget.BitRuler()->width());
}

}  // namespace
}  // namespace owlet
