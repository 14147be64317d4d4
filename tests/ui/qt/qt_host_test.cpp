// The real widgets of the main window under Qt's offscreen platform, with the
// program's own start-up and dispatcher behind them.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QStyle>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QListView>
#include <QFileDialog>
#include <QLineEdit>
#include <QCompleter>
#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QMessageBox>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "core/program_flow.h"
#include "core/virtual_clock.h"
#include "tests/support/scripted_serial.h"
#include "tests/support/qt_app.h"
#include "app/program.h"
#include "ui/qt/qt_ui_host.h"

namespace owlet {
namespace {

// Qt text as UTF-8 bytes, so that expectations can be plain string literals.
std::string Utf8(const QString& s) { return s.toStdString(); }

// No other program's windows: the IDE commands find nothing.
class EmptyDesktop : public Desktop {
public:
  std::vector<uint64_t> TopLevelWindows() override { return {}; }
  std::string WindowTitle(uint64_t) override { return {}; }
  bool IsWindow(uint64_t) override { return false; }
  void SetForegroundWindow(uint64_t) override {}
  uint64_t GetForegroundWindow() override { return 0; }
  void KeyDown(uint8_t) override {}
  void KeyUp(uint8_t) override {}
  std::string ClipboardText() override { return {}; }
  uint64_t OwletMainWindow() override { return 0; }
};

// Builds the program on a real QtUiHost in an empty folder of its own and records each event the
// host dispatches. Tests act through widgets, QActions or key presses, then look at the widgets,
// the program's state or events_.
class QtHostTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Comes first because Qt needs its application object before any widget is made.
    testing::TestApp();
    before_ = std::filesystem::current_path();
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("owlet-qt-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);  // no OWLET.ini, no manual

    host_ = std::make_unique<QtUiHost>(clock_);
    program_ = std::make_unique<Program>(*host_, clock_, ports_, desktop_);
    // The host shows models that the program owns, and the program is built on the host. So the
    // host is made first and gets the models once the program exists.
    host_->Attach({program_->menu(), program_->listing(), program_->cogViewer(),
                   program_->hubViewer(), program_->pinWindow(), program_->terminal()});
    host_->SetDispatcher([this](const Event& e) {
      // Recorded before the test of forward_, so a test can see which event came without the
      // program acting on it. Once QuitFlag is set, events are still recorded but no longer
      // dispatched.
      events_.push_back(e);
      if (forward_ && !program_->st().QuitFlag) Dispatch(program_->cx(), e);
    });
    // Run as an event so that whatever start-up raises waits until Startup has returned.
    host_->RunAsEvent([this] { Startup(program_->cx()); });
    main()->activateWindow();
    // Key presses and shortcuts depend on the active window, so no test begins before the main
    // window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main()));
    // Drops what start-up and activation raised; each test begins with an empty record.
    events_.clear();
  }

  void TearDown() override {
    Shutdown(program_->cx());
    // The host goes before the program, whose models it was given. Left to the members' own
    // destruction, which runs in reverse order of declaration, the program would go first.
    host_.reset();
    program_.reset();
    // Leaves the folder before it is deleted, so that the process does not stay in a folder that
    // is gone.
    std::filesystem::current_path(before_);
    std::filesystem::remove_all(dir_);
  }

  QMainWindow* main() { return host_->MainWindowWidget(); }
  QTableView* view() { return host_->ListingView(); }
  DebugState& st() { return program_->st(); }
  Listing& listing() { return program_->listing(); }
  // Handles what is pending now. It does not wait for timers that are due later; tests that need
  // those use qWait.
  static void Settle() { QCoreApplication::processEvents(); }

  // The events but the 40 ms timer's ticks, which come whenever a test
  // takes long enough.
  std::vector<Event> EventsButTicks() const {
    std::vector<Event> out;
    for (const Event& e : events_) {
      if (e.kind != EventKind::TimerTick) out.push_back(e);
    }
    return out;
  }

  std::vector<MenuId> MenuEvents() const {
    std::vector<MenuId> ids;
    for (const Event& e : events_) {
      if (e.kind == EventKind::Menu) ids.push_back(static_cast<MenuId>(e.item));
    }
    return ids;
  }

  // Opens a tool window and waits until it is active, since the tests that use it send keys or
  // check which window is active.
  QWidget* OpenTool(WindowId id) {
    host_->OpenWindow(id);
    QWidget* tool = host_->Window(id);
    tool->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(tool));
    return tool;
  }

  // Three rows: an org line, a checked watchpoint on the program counter's
  // row, and a line flagged in its source column.
  void FillListing() {
    listing().Rows.clear();
    listing().Rows.resize(3);
    listing().Rows[0].LineText = "org 0";
    ListingRow& r1 = listing().Rows[1];
    r1.AddrText = "00C A0BC0000";
    r1.LineText = "loop mov a,b";
    r1.Checked = true;
    r1.TextColour[0] = kColourWatchpoint;
    r1.Background[0] = kColourPcRow;
    ListingRow& r2 = listing().Rows[2];
    r2.AddrText = "00D 5C7C000C";
    r2.LineText = "jmp #loop \xB5";  // Windows-1252 micro sign
    r2.Background[1] = kColourLightRed;
    // The rows were changed directly, so the view has to be told before it can show them.
    host_->ModelChanged(ModelId::Listing);
    Settle();
  }

  // Asks the style where it draws the check box, for an option that has both a box and text. The
  // click then lands on the box whatever style and font are in use; a fixed offset would not.
  QPoint CheckBoxCentre(int row) {
    const QModelIndex index = view()->model()->index(row, 0);
    QStyleOptionViewItem option;
    option.initFrom(view()->viewport());
    // The rectangle is in viewport coordinates, so the centre returned can go straight to a click
    // on the viewport.
    option.rect = view()->visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = index.data().toString();
    option.font = view()->font();
    option.fontMetrics = QFontMetrics(view()->font());
    return view()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view()).center();
  }

  // A point near the right end of a cell, where no text is drawn.
  QColor CellPixel(int row, int column) {
    const QRect cell = view()->visualRect(view()->model()->index(row, column));
    // The Source column reaches past the viewport, so the right end is first limited to the last
    // visible pixel. In a viewport 600 wide, a cell ending at 754 is read at 599 - 3 = 596.
    const int x = std::min(cell.right(), view()->viewport()->width() - 1) - 3;
    const QImage image = view()->viewport()->grab().toImage();
    return image.pixelColor(x, cell.center().y());
  }

  // The clock, ports and desktop are handed to the host and the program, so they are declared
  // first and destroyed last.
  VirtualClock clock_;
  testing::ScriptedOpener ports_;  // no device: every port stays closed
  EmptyDesktop desktop_;
  std::unique_ptr<QtUiHost> host_;
  std::unique_ptr<Program> program_;
  std::vector<Event> events_;
  // Set to false when a test wants to see commands recorded without running them.
  bool forward_ = true;
  // The folder to go back to, and the one made for this test.
  std::filesystem::path before_, dir_;
};

// Writes the whole menu bar as text, one line for each menu: " | " before an item, "-" for a
// separator and brackets round a submenu. One comparison thus covers labels, order, mnemonics and
// the key names after the tabs.
TEST_F(QtHostTest, EveryMenuLabelAfterStartUp) {
  std::string shown;
  for (QAction* bar : main()->menuBar()->actions()) {
    shown += Utf8(bar->text()) + ":";
    for (QAction* a : bar->menu()->actions()) {
      if (a->isSeparator()) {
        shown += " | -";
      } else if (a->menu()) {
        shown += " | " + Utf8(a->text()) + " [";
        for (QAction* sub : a->menu()->actions()) shown += " " + Utf8(sub->text());
        shown += " ]";
      } else {
        shown += " | " + Utf8(a->text());
      }
    }
    shown += "\n";
  }
  EXPECT_EQ(shown,
            "&File: | &Get Asm code\tF2 | Upload code\tF11 | Open SourceFile | Upload to &EEPROM | - | &Font Size [ 10 12 14 ]"
            " | &SaveSettings | - | &Quit\n"
            "&Debug: | &Run\tF5 | Run to Cursor\tF4 | Sto&p\tF6 | &Step\tF8 | Step &over\tF7 | Set &Address | -"
            " | Toggle &Breakpoint\tF9 | Toggle &Watchpoint\t^F9 | &Clear all Breakpoints | -"
            " | COG RAM &Viewer | &Main RAM Viewer | &Pin Viewer | T&erminal | Viewers always on &Top\n"
            "&COM: | &Com Port | Com &Open/Close | - | &Auto Mode\n"
            "&Help: | User's Manual\tF1 | &About | &Website\n");
}

// The marks with no OWLET.ini in the folder to change them.
TEST_F(QtHostTest, CheckMarksAtStart) {
  const std::pair<MenuId, bool> marks[] = {
      {MenuId::FontSize10, true},   {MenuId::FontSize12, false}, {MenuId::FontSize14, false},
      {MenuId::ViewersOnTop, true}, {MenuId::ComOpenClose, false}, {MenuId::AutoMode, true},
      {MenuId::UploadToEeprom, false},
  };
  for (const auto& [id, on] : marks) {
    QAction* action = host_->Action(id);
    // Checked apart from the mark, because an item that cannot be checked would also report false
    // and pass for an unticked one.
    EXPECT_TRUE(action->isCheckable()) << static_cast<int>(id);
    EXPECT_EQ(action->isChecked(), on) << static_cast<int>(id);
  }
  EXPECT_FALSE(host_->Action(MenuId::Run)->isCheckable());
}

TEST_F(QtHostTest, MainWindowTitleGeometryAndStatusBar) {
  EXPECT_EQ(Utf8(main()->windowTitle()), "OWLET");
  EXPECT_EQ(main()->x(), 228);
  EXPECT_EQ(main()->y(), 81);
  EXPECT_EQ(main()->width(), 661);
  EXPECT_EQ(main()->height(), 516);  // the menu bar included

  QLabel* field0 = host_->StatusField(0);
  QLabel* field1 = host_->StatusField(1);
  EXPECT_EQ(field0->width(), 125);
  EXPECT_EQ(field1->width(), 500);
  // Field 0 from the client area's left edge, field 1 from 125 to 625.
  EXPECT_EQ(field0->mapTo(main(), QPoint(0, 0)).x(), 0);
  // Field 1 starts where field 0 ends: 125 wide from 0, then 500 wide up to 625.
  EXPECT_EQ(field1->mapTo(main(), QPoint(0, 0)).x(), 125);
  EXPECT_EQ(field1->y(), field0->y());
  EXPECT_TRUE(field0->isVisible() && field1->isVisible());
  // Both inside the status bar, which lies below the listing.
  const QRect bar = main()->statusBar()->geometry();
  for (QLabel* field : {field0, field1}) {
    EXPECT_GE(field->y(), 0);
    EXPECT_LE(field->y() + field->height(), bar.height());
  }
  // Both sides are measured in the main window's coordinates: the bar's top must not be above the
  // listing's bottom edge.
  EXPECT_GE(bar.y(), view()->mapTo(main(), QPoint(0, view()->height())).y());
  EXPECT_EQ(Utf8(field0->text()), "");
  // The frame follows the text: raised while the field is empty, sunken once it holds something,
  // as the lines after SetStatusText show.
  EXPECT_EQ(field0->frameShadow(), QFrame::Raised);
  EXPECT_EQ(Utf8(field1->text()), "Press F2 to connect");
  host_->SetStatusText(0, "@$1F0");
  EXPECT_EQ(Utf8(field0->text()), "@$1F0");
  EXPECT_EQ(field0->frameShadow(), QFrame::Sunken);
}

// The Source column is wider than the list: a click on a source line, or
// the keyboard moving there, must not take the list sideways.
TEST_F(QtHostTest, ClickingASourceCellKeepsTheBreakpointColumnInView) {
  FillListing();
  // Without columns wider than the viewport nothing could scroll sideways, and the checks below
  // would pass without proving anything.
  ASSERT_GT(view()->columnWidth(0) + view()->columnWidth(1), view()->viewport()->width());
  for (int row : {0, 1, 2}) {
    const QRect cell = view()->visualRect(view()->model()->index(row, 1));
    // The centre of a wide cell may lie outside the viewport, so the click is kept at least 10
    // pixels inside its right edge.
    const QPoint at(std::min(cell.center().x(), view()->viewport()->width() - 10), cell.center().y());
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // The view scrolls to a clicked cell once no double click can follow.
    QTest::qWait(QApplication::doubleClickInterval() + 300);
    EXPECT_EQ(view()->horizontalScrollBar()->value(), 0) << "row " << row;
    EXPECT_EQ(view()->columnViewportPosition(0), 0) << "row " << row;
  }
  QTest::keyClick(view(), Qt::Key_Down);
  Settle();
  EXPECT_EQ(view()->horizontalScrollBar()->value(), 0);
  // Column 0 is where the list scrolls back to.
  view()->horizontalScrollBar()->setValue(view()->horizontalScrollBar()->maximum());
  // The bar stands at its far right here, so a value of 0 afterwards can only come from this call.
  view()->scrollTo(view()->model()->index(1, 0));
  EXPECT_EQ(view()->horizontalScrollBar()->value(), 0);
}

// Open SourceFile's dialog in a folder with a subfolder and the COM link:
// a full path typed into the name field opens with one Return, whether the
// completion list is up, and whether or not a row of the dialog's list is
// still selected (the name completion selects a folder whose name the typed
// path passes through, and leaves it selected when the name field has lost
// the focus to the completion list meanwhile).
class OpenDialogTest : public QtHostTest {
protected:
  void SetUp() override {
    // The base class sets dir_, so it has to run before folder_ is derived from it.
    QtHostTest::SetUp();
    folder_ = dir_ / "spin";
    std::filesystem::create_directories(folder_ / "sub");
    std::ofstream(folder_ / "blink.spin") << "DAT\n";
    std::ofstream(folder_ / "blank.spin") << "DAT\n";
    // A symbolic link can be made without its target existing, so this works on machines that have
    // no such terminal.
    std::filesystem::create_symlink("/dev/pts/999", folder_ / "COM6");
  }

  // Opens the dialog in folder_, runs act on it, and returns what it gave.
  std::string Open(const std::function<void(QFileDialog*, QLineEdit*)>& act) {
    // OpenFileDialog does not return until the dialog closes, so the actions are scheduled
    // beforehand and run inside the dialog's own event loop.
    QTimer::singleShot(100, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      auto* name = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
      if (!name) return;
      act(dialog, name);
      QTest::qWait(100);
      // If act did not close the dialog it is rejected here. A failing test then gets a result to
      // compare instead of waiting for ever.
      if (QApplication::activeModalWidget() == dialog) dialog->reject();
    });
    // The trailing slash marks the path as a folder to start in.
    return host_->OpenFileDialog("Load Spin File", folder_.string() + "/", "Propeller(.spin)|*.spin|All Files|*.*");
  }

  // Selects the row of name in the dialog's list, once the folder is read.
  static bool SelectRow(QFileDialog* dialog, const QString& name) {
    auto* list = dialog->findChild<QListView*>("listView");
    // The dialog reads the folder in the background, so the row may be missing at first. Up to 100
    // tries 20 ms apart give it about two seconds; after that, or without a list, the result is
    // false.
    for (int tries = 0; list && tries < 100; ++tries) {
      const QModelIndexList found = list->model()->match(list->model()->index(0, 0, list->rootIndex()),
                                                         Qt::DisplayRole, name, 1, Qt::MatchExactly);
      if (!found.isEmpty()) {
        list->selectionModel()->select(found.first(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        return true;
      }
      QTest::qWait(20);
    }
    return false;
  }

  std::filesystem::path folder_;
};

TEST_F(OpenDialogTest, TypedFullPathOpensWithOneReturnAfterTheCompletionList) {
  const std::string typed = (folder_ / "blink.spin").string();
  bool popup = false;
  const std::string chosen = Open([&](QFileDialog*, QLineEdit* name) {
    name->setFocus();
    // Typed key by key with short pauses, because setText would not bring up the completion list
    // as typing does.
    for (const QChar c : QString::fromStdString(typed)) {
      QTest::keyClick(name, c.toLatin1());
      QTest::qWait(10);
      // Remembers that the list was up at some moment, even if it has closed again by the last
      // letter.
      popup = popup || name->completer()->popup()->isVisible();
    }
    QWidget* keys = name;
    // An open completion list takes the keyboard, so Return goes to it, as it would for a user.
    if (name->completer()->popup()->isVisible()) keys = name->completer()->popup();
    QTest::keyClick(keys, Qt::Key_Return);
  });
  // Without this the test could pass on the plain name field and say nothing about the completion
  // list.
  EXPECT_TRUE(popup) << "the completion list never came up";
  EXPECT_EQ(chosen, typed);
}

TEST_F(OpenDialogTest, TypedFullPathOpensWhileAFolderRowIsSelected) {
  const std::string typed = (folder_ / "blink.spin").string();
  bool enabled = false;
  const std::string chosen = Open([&](QFileDialog* dialog, QLineEdit* name) {
    // If the row is not found, nothing is typed, and both expectations below fail.
    if (!SelectRow(dialog, "sub")) return;
    name->setText(QString::fromStdString(typed));
    QTest::qWait(50);
    auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
    // Read before Return is pressed, since the dialog may be closed afterwards. It also tells a
    // greyed button apart from a Return that had no effect.
    enabled = buttons->button(QDialogButtonBox::Open)->isEnabled();
    QTest::keyClick(name, Qt::Key_Return);
  });
  EXPECT_TRUE(enabled) << "Open is grey";
  EXPECT_EQ(chosen, typed);
}

TEST_F(OpenDialogTest, ATypedNameOfAMissingFileIsTakenAsItIs) {
  const std::string chosen = Open([&](QFileDialog*, QLineEdit* name) {
    name->setText("new.spin");
    QTest::keyClick(name, Qt::Key_Return);
  });
  // The bare name is completed with the folder the dialog shows, although no such file exists.
  EXPECT_EQ(chosen, (folder_ / "new.spin").string());
}

TEST_F(QtHostTest, ListingFitsTheWindowOnEveryResize) {
  EXPECT_EQ(view()->geometry(), QRect(5, 5, 650, 464));
  host_->SetGeometry(WindowId::Main, {228, 81, 800, 600});
  Settle();
  // The margins stay the same at both sizes: 661 - 650 and 800 - 789 are both 11 across, 516 - 464
  // and 600 - 548 are both 52 down.
  EXPECT_EQ(view()->geometry(), QRect(5, 5, 789, 548));
  host_->SetGeometry(WindowId::Main, {228, 81, 661, 516});
  Settle();
  EXPECT_EQ(view()->geometry(), QRect(5, 5, 650, 464));
}

TEST_F(QtHostTest, ListingColumnsAndFont) {
  QAbstractItemModel* model = view()->model();
  EXPECT_EQ(Utf8(model->headerData(0, Qt::Horizontal).toString()), "BP Addr  Code");
  EXPECT_EQ(Utf8(model->headerData(1, Qt::Horizontal).toString()), "Source");
  // 115 pixels, or wider where the substitute font needs it for the whole
  // address and code beside the check box.
  const int box = view()->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view());
  const int text = QFontMetrics(view()->font()).horizontalAdvance(QStringLiteral("000 00000000"));
  EXPECT_GE(view()->columnWidth(0), 115);
  // The text measured above has the shape of a row's address and code, three digits, a space and
  // eight digits, so a full row fits beside its box.
  EXPECT_GE(view()->columnWidth(0), box + text);
  EXPECT_EQ(view()->columnWidth(1), 640);
  EXPECT_TRUE(view()->showGrid());
  EXPECT_EQ(view()->selectionMode(), QAbstractItemView::SingleSelection);
  // QFont gives back the family that was asked for, even when another font stands in for it. The
  // fixed pitch and the Monospace hint below guide Qt in choosing that substitute.
  EXPECT_EQ(Utf8(view()->font().family()), "Parallax");
  EXPECT_EQ(view()->font().pointSize(), 10);
  EXPECT_TRUE(view()->font().fixedPitch());
  EXPECT_EQ(view()->font().styleHint(), QFont::Monospace);
}

TEST_F(QtHostTest, ListingShowsTheRowsMarksAndColours) {
  FillListing();
  QAbstractItemModel* model = view()->model();
  ASSERT_EQ(model->rowCount(), 3);
  EXPECT_EQ(Utf8(model->index(1, 0).data().toString()), "00C A0BC0000");
  // The listing holds the single byte B5; as UTF-8 the same sign takes the two bytes C2 B5, which
  // shows that the model decodes Windows-1252.
  EXPECT_EQ(Utf8(model->index(2, 1).data().toString()), "jmp #loop \xC2\xB5");
  EXPECT_EQ(model->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(model->index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  // Reads the painted pixels, not the model, so a background that the view fails to draw is caught
  // too.
  EXPECT_EQ(CellPixel(1, 0), QColor(160, 236, 224));
  EXPECT_EQ(CellPixel(2, 1), QColor(255, 175, 174));
  EXPECT_EQ(model->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 195, 0));
}

TEST_F(QtHostTest, ClickOnACheckBoxFlipsTheMarkKeepsTheColoursAndRaisesTheListingEvent) {
  FillListing();
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, CheckBoxCentre(1));
  Settle();
  const ListingRow& row = listing().Rows[1];
  EXPECT_FALSE(row.Checked);
  // FillListing gave the row a watchpoint colour and the program counter's background; clearing
  // the mark must leave both alone.
  EXPECT_EQ(row.TextColour[0], kColourWatchpoint);
  EXPECT_EQ(row.Background[0], kColourPcRow);
  EXPECT_EQ(view()->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_EQ(CellPixel(1, 0), QColor(160, 236, 224));
  // Searches the whole record, since timer ticks and other events may lie around the one wanted.
  const bool raised = std::any_of(events_.begin(), events_.end(), [](const Event& e) {
    return e.kind == EventKind::Control && e.item == static_cast<int>(ControlId::Listing);
  });
  EXPECT_TRUE(raised);

  // The second click sets the mark again, and the text colour is still the watchpoint's.
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, CheckBoxCentre(1));
  Settle();
  EXPECT_TRUE(listing().Rows[1].Checked);
  EXPECT_EQ(listing().Rows[1].TextColour[0], kColourWatchpoint);
}

TEST_F(QtHostTest, OnlyTheFirstColumnTakesTheSelection) {
  FillListing();
  const QRect source = view()->visualRect(view()->model()->index(2, 1));
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, source.center());
  Settle();
  // -1 stands for no selected row: the click on the source text selected nothing.
  EXPECT_EQ(listing().SelectedRow, -1);
  const QRect code = view()->visualRect(view()->model()->index(2, 0));
  // Thirty pixels right of the cell's centre keeps the click well clear of the check box at its
  // left end.
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, code.center() + QPoint(30, 0));
  Settle();
  EXPECT_EQ(listing().SelectedRow, 2);
  EXPECT_FALSE(listing().Rows[2].Checked);  // a click beside the box is no check
}

// One key press and the command it must give; an empty command means that no menu event may come.
struct KeyCase {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  std::optional<MenuId> command;
};

TEST_F(QtHostTest, EachShortcutFiresOnlyWithExactlyItsModifiers) {
  forward_ = false;  // which command, not what it does
  const KeyCase cases[] = {
      {Qt::Key_F1, Qt::NoModifier, MenuId::UsersManual},
      {Qt::Key_F2, Qt::NoModifier, MenuId::GetAsmCode},
      {Qt::Key_F4, Qt::NoModifier, MenuId::RunToCursor},
      {Qt::Key_F5, Qt::NoModifier, MenuId::Run},
      {Qt::Key_F6, Qt::NoModifier, MenuId::Stop},
      {Qt::Key_Pause, Qt::NoModifier, MenuId::Stop},
      {Qt::Key_F7, Qt::NoModifier, MenuId::StepOver},
      {Qt::Key_F8, Qt::NoModifier, MenuId::Step},
      {Qt::Key_F9, Qt::NoModifier, MenuId::ToggleBreakpoint},
      {Qt::Key_F9, Qt::ShiftModifier, MenuId::ToggleWatchpoint},
      {Qt::Key_F11, Qt::NoModifier, MenuId::UploadCode},
      {Qt::Key_F9, Qt::ControlModifier, std::nullopt},
      {Qt::Key_F9, Qt::ShiftModifier | Qt::ControlModifier, std::nullopt},
      {Qt::Key_F5, Qt::ShiftModifier, std::nullopt},
      {Qt::Key_F5, Qt::AltModifier, std::nullopt},
      {Qt::Key_F3, Qt::NoModifier, std::nullopt},
      {Qt::Key_F4, Qt::ShiftModifier, std::nullopt},
      {Qt::Key_F10, Qt::NoModifier, std::nullopt},
      {Qt::Key_F12, Qt::NoModifier, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    // Cleared for each key, so a command left from the previous case cannot count for this one.
    events_.clear();
    QTest::keyClick(main(), c.key, c.modifiers);
    Settle();
    const std::vector<MenuId> expected =
        c.command ? std::vector<MenuId>{*c.command} : std::vector<MenuId>{};
    // Compares the full list, so a key that fires its command twice fails as well as one that
    // fires none.
    EXPECT_EQ(MenuEvents(), expected) << QKeySequence(c.key | c.modifiers).toString().toStdString();
  }
}

TEST_F(QtHostTest, ShortcutsRunTheirCommands) {
  FillListing();
  listing().SelectedRow = 2;
  // The selection was set in the model, so the view is told of it before the key is pressed.
  host_->ModelChanged(ModelId::Listing);
  QTest::keyClick(main(), Qt::Key_F9, Qt::ShiftModifier);
  Settle();
  EXPECT_TRUE(listing().Rows[2].Checked);
  EXPECT_EQ(listing().Rows[2].TextColour[0], kColourWatchpoint);
  EXPECT_EQ(listing().SelectedRow, 2);

  QTest::keyClick(main(), Qt::Key_F9, Qt::ControlModifier);
  Settle();
  // Had Ctrl+F9 toggled the row, the mark set by Shift+F9 would be gone.
  EXPECT_TRUE(listing().Rows[2].Checked);

  QTest::keyClick(main(), Qt::Key_F5);
  Settle();
  // The run state changes even though no port can be opened in this fixture.
  EXPECT_EQ(st().RunState, kRunning);
  EXPECT_EQ(Utf8(host_->StatusField(1)->text()), "Run..");
  QTest::keyClick(main(), Qt::Key_Pause);
  Settle();
  EXPECT_EQ(st().RunState, kIdle);
  EXPECT_EQ(Utf8(host_->StatusField(1)->text()), "Stopped");
}

TEST_F(QtHostTest, FunctionKeyInAToolWindowOnlyActivatesTheMainWindow) {
  QWidget* tool = OpenTool(WindowId::CogViewer);
  QTest::keyClick(tool, Qt::Key_F5);
  Settle();
  EXPECT_TRUE(QTest::qWaitForWindowActive(main()));
  // The key was used up by the change of window: no command reached the record and nothing runs.
  EXPECT_TRUE(MenuEvents().empty());
  EXPECT_EQ(st().RunState, kIdle);

  // The same key runs the program now that the main window has the focus.
  QTest::keyClick(main(), Qt::Key_F5);
  Settle();
  EXPECT_EQ(st().RunState, kRunning);
}

TEST_F(QtHostTest, F1InAToolWindowDoesNothing) {
  QWidget* tool = OpenTool(WindowId::HubViewer);
  // Opening and activating the window may raise events of its own; those are not the key's doing.
  events_.clear();
  QTest::keyClick(tool, Qt::Key_F1);
  Settle();
  // Ticks are left out because they depend on how long the test takes, not on F1.
  EXPECT_TRUE(EventsButTicks().empty());
  EXPECT_EQ(host_->ActiveWindow(), WindowId::HubViewer);
}

TEST_F(QtHostTest, CloseRequestOfAToolWindowClosesOnlyIt) {
  QWidget* tool = OpenTool(WindowId::HubViewer);
  // Unlike the main window's close request in the next test, this one leaves QuitFlag alone.
  tool->close();
  Settle();
  EXPECT_FALSE(host_->IsOpen(WindowId::HubViewer));
  EXPECT_FALSE(st().QuitFlag);
  EXPECT_TRUE(main()->isVisible());
}

TEST_F(QtHostTest, CloseRequestOfTheMainWindowEndsTheProgram) {
  // close() returns false when the widget refuses the close event. The request reaches the program
  // as an event instead, and its handling sets QuitFlag.
  EXPECT_FALSE(main()->close());  // the program decides, and ends
  Settle();
  EXPECT_TRUE(st().QuitFlag);
  // Ending the program this way writes no settings file into the current folder.
  EXPECT_FALSE(std::filesystem::exists("OWLET.ini"));
}

TEST_F(QtHostTest, FontSizeItemsCheckOnlyTheChosenSizeAndRefontTheListing) {
  host_->Action(MenuId::FontSize12)->trigger();
  Settle();
  EXPECT_EQ(view()->font().pointSize(), 12);
  EXPECT_EQ(Utf8(view()->font().family()), "Parallax");
  EXPECT_FALSE(host_->Action(MenuId::FontSize10)->isChecked());
  EXPECT_TRUE(host_->Action(MenuId::FontSize12)->isChecked());
  EXPECT_FALSE(host_->Action(MenuId::FontSize14)->isChecked());
  // Choosing the checked size again keeps it checked.
  host_->Action(MenuId::FontSize12)->trigger();
  Settle();
  // Triggering a checkable QAction flips its mark by default, so a repeated choice could leave no
  // size checked at all.
  EXPECT_TRUE(host_->Action(MenuId::FontSize12)->isChecked());
}

TEST_F(QtHostTest, ViewersOnTopAppliesToOpenToolWindows) {
  QWidget* tool = OpenTool(WindowId::PinWindow);
  host_->SetTopmost(WindowId::PinWindow, true);
  // The item starts checked, so the first trigger turns it off and must take the flag from a
  // window that is already open.
  host_->Action(MenuId::ViewersOnTop)->trigger();
  Settle();
  EXPECT_FALSE(host_->Action(MenuId::ViewersOnTop)->isChecked());
  EXPECT_FALSE(tool->windowFlags() & Qt::WindowStaysOnTopHint);
  host_->Action(MenuId::ViewersOnTop)->trigger();
  Settle();
  EXPECT_TRUE(host_->Action(MenuId::ViewersOnTop)->isChecked());
  EXPECT_TRUE(tool->windowFlags() & Qt::WindowStaysOnTopHint);
  // Changing a window's flags makes Qt hide it, so the host has to show it again.
  EXPECT_TRUE(tool->isVisible());
}

TEST_F(QtHostTest, AutoModeFlipsItsCheck) {
  host_->Action(MenuId::AutoMode)->trigger();
  Settle();
  // The mark is kept in the program's menu and in the QAction; both must have changed.
  EXPECT_FALSE(program_->menu().Checked(MenuId::AutoMode));
  EXPECT_FALSE(host_->Action(MenuId::AutoMode)->isChecked());
}

TEST_F(QtHostTest, PumpEventsKeepsTheWindowsAliveAndDropsProgramEvents) {
  // Fires once PumpEvents processes Qt's events, which puts the command in the middle of the
  // pumping.
  QTimer::singleShot(0, [this] { host_->Action(MenuId::Run)->trigger(); });
  const int64_t before = clock_.NowUs();
  host_->PumpEvents(3);
  // A count of 3 moves the virtual clock by 30,000 microseconds, 10 ms for each.
  EXPECT_EQ(clock_.NowUs() - before, 30'000);
  EXPECT_TRUE(MenuEvents().empty());
  EXPECT_EQ(st().RunState, kIdle);
  host_->Action(MenuId::Run)->trigger();  // afterwards commands act again
  // Exactly one Run: the one chosen while pumping was lost, not put off until now.
  EXPECT_EQ(MenuEvents(), std::vector<MenuId>{MenuId::Run});
}

TEST_F(QtHostTest, PumpEventsTellsOfAStopChosenMeanwhile) {
  QTimer::singleShot(0, [this] { host_->Action(MenuId::Step)->trigger(); });
  // A command other than Stop is dropped without being reported.
  EXPECT_FALSE(host_->PumpEvents(3));
  // The Pause key has to count as Stop here just as the menu item does below.
  QTimer::singleShot(0, [this] { QTest::keyClick(main(), Qt::Key_Pause); });
  EXPECT_TRUE(host_->PumpEvents(3));
  QTimer::singleShot(0, [this] { host_->Action(MenuId::Stop)->trigger(); });
  EXPECT_TRUE(host_->PumpEvents(3));
  // Nothing was chosen this time, and the Stop reported by the call before is not reported again.
  EXPECT_FALSE(host_->PumpEvents(3));
  // Each Stop was told through the return value alone; none was also dispatched as a menu event.
  EXPECT_TRUE(MenuEvents().empty());
}

TEST_F(QtHostTest, MissingManualIsReportedInAMessageBox) {
  // The temporary stream creates the file and closes it at the end of the statement, leaving it
  // with no bytes.
  std::ofstream("OWLET User's Manual.pdf");  // empty counts as missing
  std::string title, text;
  // The message box holds up the program until it is closed. This timer runs in the box's own
  // loop, copies its title and text, and then accepts it.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    // The timer repeats every 10 ms and may fire before the box is up; the cast then gives null
    // and the tick does nothing.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      title = Utf8(box->windowTitle());
      text = Utf8(box->text());
      box->accept();
    }
  });
  closer.start(10);
  QTest::keyClick(main(), Qt::Key_F1);
  Settle();
  closer.stop();
  EXPECT_EQ(title, "Error");
  // Just the first line is compared in full, because what follows names a folder that differs from
  // run to run.
  EXPECT_EQ(text.substr(0, text.find('\n')), "OWLET User's Manual.pdf - not found!");
  // SetUp made the test's own folder the current one, so that is the folder the message must name.
  EXPECT_NE(text.find("looked in " + std::filesystem::current_path().string()), std::string::npos) << text;
}

}  // namespace
}  // namespace owlet
