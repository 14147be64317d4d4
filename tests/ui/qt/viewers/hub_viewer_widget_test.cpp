/*
 * Checks the Qt widget of the Main RAM viewer together with its model. HubPage and HubAddress are
 * turned into text rows by FillHubViewer, and ModelChanged shows them; the buttons, the format box
 * and the address field raise events, whose handlers change the model before it is shown again.
 * Selecting a row is different: it is written to the model without an event. The tests also
 * separate a layout, which keeps the list's selection and scroll position, from a fill, which
 * drops both. A test that writes the state or the model directly has to call the fill or the
 * layout, then ModelChanged.
 */
#include "ui/qt/viewers/hub_viewer_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/qt/viewers/typing.h"
#include "tests/support/test_program.h"

namespace owlet {
namespace {

using testing::TestProgram;
using testing::TypeCharacter;

// An event with the model as it stood before the handler ran. The handler can replace what the
// user entered, as when "save" turns into "done", so the values are copied at once.
struct Raised {
  Event event;
  int format;                // the model's, when the event was raised
  std::string addressField;  // likewise
};

// An open Main RAM viewer whose events are handled as the dispatcher does:
// the model's handler runs, then the widget shows the model again.
struct HubWindow {
  TestProgram p;
  HubViewer model;
  std::vector<Raised> raised;
  // Declared last and so destroyed first, before the model it works on and the vector its callback
  // fills.
  std::unique_ptr<HubViewerWidget> widget;

  // The page and its address are set before OpenHubViewer, which makes the first rows from them,
  // and the widget is built on the opened model.
  HubWindow() {
    for (size_t k = 0; k < 4; ++k) p.st().HubPage[k] = static_cast<uint8_t>(0x44 - k);  // the long $41424344
    p.st().HubAddress = 0x7F00;
    OpenHubViewer(p.cx, model);
    widget = std::make_unique<HubViewerWidget>(model, [this](const Event& e) { Handle(e); });
    widget->resize(CreationGeometry(WindowId::HubViewer).Width, 205);
  }

  // Copies the model's values before the handler can change them, then shows the result.
  // HubAddressEvent serves both a focus and an edit of the field. ModelChanged must raise nothing,
  // or this function would be entered again from within.
  void Handle(const Event& e) {
    raised.push_back({e, model.Format, model.AddressField});
    switch (static_cast<ControlId>(e.item)) {
      case ControlId::HubFormat: HubFormatEvent(p.cx, model); break;
      case ControlId::HubAddress: HubAddressEvent(p.cx, model); break;
      case ControlId::HubUpdate: HubUpdate(p.cx, model); break;
      case ControlId::HubPrevious: HubPreviousPage(p.cx, model); break;
      case ControlId::HubNext: HubNextPage(p.cx, model); break;
      default: break;
    }
    widget->ModelChanged();
  }

  // A failed wait ends only this function, not the calling test, which then runs on with the
  // failure recorded.
  void Show() {
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget.get()));
  }

  QString Row(int row) const { return widget->List()->model()->index(row, 0).data().toString(); }
  int ShownRows() const { return widget->List()->model()->rowCount(); }
};

TEST(HubViewerWidget, ControlsStandAtTheModelsRectanglesAtCreationAndAfterALayout) {
  HubWindow w;
  // Takes what depends on the window's height: the list's height, the top of the controls and the
  // top of the label. The other numbers are the same before and after the layout.
  const auto expectPlaces = [&w](int list, int controls, int label) {
    EXPECT_EQ(w.widget->List()->geometry(), QRect(5, 5, w.model.List.Width, list));
    const QRect box = w.widget->FormatBox()->geometry();
    EXPECT_EQ(box.topLeft(), QPoint(5, controls));
    EXPECT_EQ(box.width(), 70);
    EXPECT_EQ(w.widget->FromAddrLabel()->geometry(), QRect(80, label, 50, 15));
    EXPECT_EQ(w.widget->AddressField()->geometry(), QRect(135, controls, 50, 20));
    EXPECT_EQ(w.widget->PreviousButton()->geometry(), QRect(187, controls, 18, 20));
    EXPECT_EQ(w.widget->NextButton()->geometry(), QRect(206, controls, 18, 20));
    EXPECT_EQ(w.widget->UpdateButton()->geometry(), QRect(225, controls, 60, 20));
  };
  expectPlaces(170, 180, 182);
  // The drop-down list's rectangle counts its opened list; the closed box is one line.
  EXPECT_LT(w.widget->FormatBox()->height(), 100);
  EXPECT_GT(w.widget->FormatBox()->height(), 0);

  w.p.ui.windows[WindowId::HubViewer].geometry = {284, 247, 400, 300};
  LayoutHubViewer(w.p.cx, w.model);
  w.widget->ModelChanged();
  // expectPlaces takes the list's width from the model itself, so this line pins the number: 400
  // less 5 at each side. The heights follow the window: 300 is 95 more than the widget's 205, and
  // 170, 180 and 182 become 265, 275 and 277.
  EXPECT_EQ(w.widget->List()->width(), 390);
  expectPlaces(265, 275, 277);
}

// At the window's built size each format's widest rows show whole, without
// a sideways scroll: 32 binary digits of %L, a negative decimal of $L dec.
TEST(HubViewerWidget, EveryFormatsRowsFitTheListAtTheBuiltSize) {
  HubWindow w;
  const Geometry built = CreationGeometry(WindowId::HubViewer);
  // The widget's size and the recorded window geometry are separate, and the layout works from the
  // record, so both are set.
  w.widget->resize(built.Width, built.Height);
  w.p.ui.windows[WindowId::HubViewer].geometry = built;
  LayoutHubViewer(w.p.cx, w.model);
  // A row holds four bytes, so bytes 4 to 7 are row 1, the row measured below. As a signed number
  // the long is -2139062144: a sign and ten digits, the longest a decimal gets.
  for (size_t k = 4; k < 8; ++k) w.p.st().HubPage[k] = 0x80;  // the long $80808080, negative
  w.p.st().HubAddress = 0x7E04;  // row addresses up to 7FFF
  w.Show();
  for (int format = 0; format < 4; ++format) {
    SCOPED_TRACE(::testing::Message() << "format " << format);
    w.model.Format = format;
    FillHubViewer(w.p.cx, w.model);
    w.widget->ModelChanged();
    // Lets the list finish its pending layout, as the scroll bar's range could otherwise still
    // belong to the previous format.
    QCoreApplication::processEvents();
    QListView* list = w.widget->List();
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << w.Row(1).toStdString();
    const QFontMetrics metrics(list->font());
    EXPECT_LE(metrics.horizontalAdvance(w.Row(1)), list->viewport()->width()) << w.Row(1).toStdString();
  }
}

// $B 'B shows the bytes 14 to 31 as characters, as it does every byte from
// 14 up; the font has no glyph for those control characters, so each shows
// as a white bullet in one character's width, not as an empty box.
TEST(HubViewerWidget, ControlCharactersOfBBShowAsTheirSymbolsNotAsBoxes) {
  HubWindow w;
  for (size_t k = 0; k < 4; ++k) w.p.st().HubPage[k] = static_cast<uint8_t>(14 + 5 * k);  // 14, 19, 24, 29
  w.model.Format = 2;
  FillHubViewer(w.p.cx, w.model);
  w.widget->ModelChanged();
  // The model keeps the raw bytes; the symbols appear only in what the widget shows.
  ASSERT_EQ(w.model.Rows[0], "7F00: $B 0E 13 18 1D  'B \x0E\x13\x18\x1D");
  const QString shown = w.Row(0);
  const QString symbols = shown.right(4);
  const QFontMetrics metrics(w.widget->List()->font());
  for (int k = 0; k < 4; ++k) {
    const QChar c = symbols[k];
    EXPECT_EQ(c.unicode(), 0x25E6) << k;
    EXPECT_TRUE(metrics.inFont(c)) << "the list font shows " << static_cast<int>(c.unicode());
    // The same advance as a letter keeps the characters of one row in line with those of the next.
    EXPECT_EQ(metrics.horizontalAdvance(c), metrics.horizontalAdvance(u'A')) << "one column";
  }
  EXPECT_EQ(shown.left(shown.size() - 4), QString::fromLatin1("7F00: $B 0E 13 18 1D  'B "));
}

TEST(HubViewerWidget, ShowsTheRowsTheFormatsAndTheFieldOfTheModel) {
  HubWindow w;
  ASSERT_EQ(w.ShownRows(), 128);
  for (int row = 0; row < 128; ++row) ASSERT_EQ(w.Row(row).toStdString(), w.model.Rows[static_cast<size_t>(row)]);
  // The bytes 44 43 42 41 are read lowest first: as a long they give 41424344, as two words 4344
  // and then 4142.
  EXPECT_EQ(w.Row(0), "7F00: L 41424344  W 4344 4142");
  QComboBox* box = w.widget->FormatBox();
  EXPECT_FALSE(box->isEditable());
  ASSERT_EQ(box->count(), 4);
  const char* items[] = {"$L $W", "$L dec", "$B 'B", "%L"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(box->itemText(i), items[i]);
  EXPECT_EQ(box->currentIndex(), 0);
  // Written straight to the model, so the box must follow ModelChanged without reporting the
  // change as a choice of the user.
  w.model.Format = 3;
  w.widget->ModelChanged();
  EXPECT_EQ(box->currentIndex(), 3);
  EXPECT_TRUE(w.raised.empty());
  EXPECT_EQ(w.widget->AddressField()->text(), "PAR");
  EXPECT_EQ(w.widget->FromAddrLabel()->text(), "from Addr");
  EXPECT_TRUE(w.widget->FromAddrLabel()->alignment() & Qt::AlignRight);
  const char* buttons[] = {"<", ">", "Update"};
  const QPushButton* widgets[] = {w.widget->PreviousButton(), w.widget->NextButton(), w.widget->UpdateButton()};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(widgets[i]->text(), buttons[i]);
}

TEST(HubViewerWidget, ChoosingAFormatWritesItAndRaisesHubFormat) {
  HubWindow w;
  w.Show();
  w.widget->FormatBox()->setFocus();
  // Down on a closed combo box picks the next item at once, so two presses give two events, with
  // the formats 1 and 2.
  QTest::keyClick(w.widget->FormatBox(), Qt::Key_Down);
  QTest::keyClick(w.widget->FormatBox(), Qt::Key_Down);
  ASSERT_EQ(w.raised.size(), 2u);
  for (const Raised& r : w.raised) EXPECT_EQ(r.event.item, static_cast<int>(ControlId::HubFormat));
  EXPECT_EQ(w.raised[0].format, 1);
  EXPECT_EQ(w.raised[1].format, 2);
  EXPECT_EQ(w.Row(0), "7F00: $B 44 43 42 41  'B DCBA");
}

TEST(HubViewerWidget, EveryEditOfTheAddressFieldIsStoredAndRaisedSoSaveWritesAtOnce) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  HubWindow w;
  // Sends the file that "save" writes into the temporary folder. The folder is declared before the
  // window and so outlives it.
  w.p.st().SpinPath = folder.path().toStdString();
  w.Show();
  QLineEdit* field = w.widget->AddressField();
  field->setFocus();
  field->clear();
  // Drops the events that the focus and the clearing may have raised, so that the typing alone is
  // counted.
  w.raised.clear();

  QTest::keyClicks(field, "save");
  // Four keys give four events. The handler answers the last by writing the file and putting
  // "done" into the field, and showing that text must not count as a fifth edit.
  ASSERT_EQ(w.raised.size(), 4u);
  const char* texts[] = {"s", "sa", "sav", "save"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(w.raised[i].event.item, static_cast<int>(ControlId::HubAddress));
    EXPECT_EQ(w.raised[i].event.sub, ControlSub::Other);
    EXPECT_EQ(w.raised[i].addressField, texts[i]);
  }
  EXPECT_TRUE(std::filesystem::exists(folder.filePath("longdata.txt").toStdString()));
  EXPECT_EQ(field->text(), "done");
}

TEST(HubViewerWidget, TypedTextIsReadBackAsWindows1252) {
  HubWindow w;
  w.Show();
  // The field holds "PAR" from opening, so the é lands behind it and is stored as the single byte
  // E9.
  TypeCharacter(w.widget->AddressField(), Qt::Key_Eacute, QString::fromUtf8("\u00e9"));
  EXPECT_EQ(w.model.AddressField, "PAR\xE9");
}

TEST(HubViewerWidget, FocusOnTheAddressFieldRaisesHubAddress) {
  HubWindow w;
  w.Show();
  QTest::mouseClick(w.widget->AddressField(), Qt::LeftButton);
  ASSERT_EQ(w.raised.size(), 1u);
  EXPECT_EQ(w.raised[0].event.item, static_cast<int>(ControlId::HubAddress));
  // A focus and an edit share the control's id; only sub tells them apart, being Other for an
  // edit.
  EXPECT_EQ(w.raised[0].event.sub, ControlSub::GotFocus);
}

// Each case gets a fresh window, so that all start from "PAR" in the field, which stands for the
// 0x10 put into the register. Next adds a page of 0x200 bytes and gives 210; Previous would fall
// below zero and stops at 0; Update leaves the text as it is.
TEST(HubViewerWidget, ButtonsRaiseTheirEvents) {
  const struct {
    QPushButton* (HubViewerWidget::*button)() const;
    ControlId id;
    const char* field;  // the address field after the handler ran
  } cases[] = {
      {&HubViewerWidget::NextButton, ControlId::HubNext, "210"},
      {&HubViewerWidget::PreviousButton, ControlId::HubPrevious, "0"},
      {&HubViewerWidget::UpdateButton, ControlId::HubUpdate, "PAR"},
  };
  for (const auto& c : cases) {
    HubWindow w;
    w.p.st().CogImage[kParRegister] = 0x10;
    QTest::mouseClick((w.widget.get()->*c.button)(), Qt::LeftButton);
    ASSERT_EQ(w.raised.size(), 1u) << c.field;
    EXPECT_EQ(w.raised[0].event.window, WindowId::HubViewer);
    EXPECT_EQ(w.raised[0].event.item, static_cast<int>(c.id));
    EXPECT_EQ(w.widget->AddressField()->text(), c.field);
  }
}

TEST(HubViewerWidget, ALayoutKeepsTheListsSelectionAndScrollAndAFillDropsBoth) {
  HubWindow w;
  w.p.ui.windows[WindowId::HubViewer].geometry = {284, 247, 289, 205};
  w.Show();
  QListView* list = w.widget->List();
  const auto layOut = [&w] {
    LayoutHubViewer(w.p.cx, w.model);
    w.widget->ModelChanged();
  };
  list->verticalScrollBar()->setValue(50);
  layOut();
  EXPECT_EQ(list->verticalScrollBar()->value(), 50);

  const QModelIndex row = list->model()->index(100, 0);
  list->scrollTo(row);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
  // The list writes the selected row to the model by itself. No handler runs for it, as the empty
  // event record shows.
  EXPECT_EQ(w.model.SelectedRow, 100);
  EXPECT_TRUE(w.raised.empty());
  layOut();
  EXPECT_TRUE(list->selectionModel()->isRowSelected(100, QModelIndex()));

  // A fill makes new rows, so a kept selection would mark a row whose text has changed. The
  // model's SelectedRow goes back to -1 along with the list's own selection.
  w.model.Format = 3;
  FillHubViewer(w.p.cx, w.model);
  w.widget->ModelChanged();
  EXPECT_FALSE(list->selectionModel()->hasSelection());
  EXPECT_EQ(w.model.SelectedRow, -1);
  EXPECT_EQ(list->verticalScrollBar()->value(), 0);
}

// After every break with the viewer open the page is read and filled again;
// the rows are often the same, and the list starts afresh all the same.
TEST(HubViewerWidget, AFillOfTheSameRowsStartsTheListAfreshToo) {
  HubWindow w;
  w.Show();
  QListView* list = w.widget->List();
  const QModelIndex row = list->model()->index(100, 0);
  list->scrollTo(row);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
  ASSERT_EQ(w.model.SelectedRow, 100);
  ASSERT_GT(list->verticalScrollBar()->value(), 0);
  // Kept to prove that the fill gives equal rows. The widget therefore cannot tell a fill from a
  // layout by comparing the texts.
  const std::vector<std::string> rows = w.model.Rows;

  FillHubViewer(w.p.cx, w.model);
  w.widget->ModelChanged();

  EXPECT_EQ(w.model.Rows, rows);
  EXPECT_EQ(list->verticalScrollBar()->value(), 0);
  EXPECT_FALSE(list->selectionModel()->hasSelection());
  EXPECT_EQ(w.model.SelectedRow, -1);
}

TEST(HubViewerWidget, TheListTakesTheListingFontAndTheOtherControlsTheDefault) {
  TestProgram p;
  // Set before the viewer is opened, so that the size is in place when the list gets its font.
  p.st().ListingFont.size = 12;
  HubViewer model;
  OpenHubViewer(p.cx, model);
  HubViewerWidget widget(model, {});
  const QFont font = widget.List()->font();
  EXPECT_EQ(font.family(), "Parallax");
  EXPECT_EQ(font.pointSize(), 12);
  // Asks about the font in use, not the one requested: a substitute for the named family has to be
  // fixed-pitch as well.
  EXPECT_TRUE(QFontInfo(font).fixedPitch());
  EXPECT_EQ(widget.AddressField()->font(), QApplication::font());
  EXPECT_EQ(widget.FormatBox()->font(), QApplication::font());
}

}  // namespace
}  // namespace owlet
