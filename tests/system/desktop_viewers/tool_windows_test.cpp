// The tool windows and the About panel as the real program opens them from
// its menus, on Qt's offscreen platform: titles, places, controls, the
// layout on a resize, re-opening and "Viewers always on &Top". The
// Terminal, added after the three viewers, keeps to the same rules; its
// text area and button follow its size by themselves.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QListView>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <vector>

#include "core/posix/posix_serial_port.h"
#include "core/virtual_clock.h"
#include "tests/support/hosted_program.h"
#include "tests/support/qt_app.h"
#include "ui/qt/viewers/cog_viewer_widget.h"
#include "ui/qt/viewers/hub_viewer_widget.h"
#include "ui/qt/viewers/pin_window_widget.h"
#include "ui/qt/viewers/terminal_widget.h"

namespace owlet {
namespace {

using testing::HostedProgram;
using testing::InScratchFolder;
using testing::Settle;

// Drives the hosted program through its menu items and reads the Qt widgets that result. kTools is
// the shared table: a row pairs a menu item with the window it opens and the expected title,
// corner, client size and control rectangles, and the opening and resize tests walk it. The
// re-opening tests disturb a window, choose its item again and compare the fresh widget with the
// creation values. Windows are looked up again by WindowId after a re-opening, since the widget is
// then a new one. Where a layout is read after a resize, Settle() comes in between.
constexpr QSize kResized(400, 500);

// A borrowed widget pointer, good while its window lives; the name goes into the failure message.
struct Control {
  const char* name;
  QWidget* widget;
};

// The order must match the rectangles in the kTools row, which are compared by index. A window of
// another type gives an empty list, so ExpectPlaces fails on 0 against 4 instead of using a null
// pointer.
std::vector<Control> CogControls(QWidget* w) {
  auto* cog = dynamic_cast<CogViewerWidget*>(w);
  if (!cog) return {};
  return {{"cog list", cog->List()},
          {"Update button", cog->UpdateButton()},
          {"bit ruler", cog->BitRuler()},
          {"value field", cog->ValueField()}};
}

// Seven entries in the order of the row's rectangles. The format box must stay second, where the
// table has the rectangle with height 0.
std::vector<Control> HubControls(QWidget* w) {
  auto* hub = dynamic_cast<HubViewerWidget*>(w);
  if (!hub) return {};
  return {{"hub list", hub->List()},         {"format box", hub->FormatBox()},
          {"from Addr", hub->FromAddrLabel()}, {"address field", hub->AddressField()},
          {"<", hub->PreviousButton()},       {">", hub->NextButton()},
          {"Update button", hub->UpdateButton()}};
}

// The Terminal's controls are laid out by the window itself, whichever
// window is active: no places to check here.
std::vector<Control> NoControls(QWidget* /*w*/) { return {}; }

// Serves two rows of kTools, the Pin viewer and the About panel, since both open as
// WindowId::PinWindow.
std::vector<Control> PinControls(QWidget* w) {
  auto* pin = dynamic_cast<PinWindowWidget*>(w);
  if (!pin) return {};
  return {{"pin image", pin->ImageControl()}};
}

// One row of expectations. The controls function and the two rectangle lists belong together: same
// length, same order.
struct ToolCase {
  MenuId item;
  WindowId window;
  const char* title;
  QPoint at;       // outer top-left corner
  QSize client;    // once open
  std::function<std::vector<Control>(QWidget*)> controls;
  // Kept apart from the resized list because one rule does not give both. The COG list is 51
  // shorter than the client at creation (316 - 265) but 47 shorter after the resize (500 - 453).
  std::vector<QRect> created;  // the controls' places at creation
  std::vector<QRect> resized;  // after a resize to kResized while active
};

// The format box's closed height is the style's; its place is checked by x, y and width.
const ToolCase kTools[] = {
    {MenuId::ShowCogViewer, WindowId::CogViewer, "COG RAM viewer", {613, 133}, {381, 316}, CogControls,
     {{5, 5, 371, 265}, {286, 285, 70, 25}, {7, 275, 275, 15}, {4, 291, 274, 19}},
     {{5, 5, 390, 453}, {286, 472, 70, 25}, {7, 461, 275, 15}, {4, 477, 274, 19}}},
    {MenuId::ShowHubViewer, WindowId::HubViewer, "MainRAM viewer", {284, 247}, {356, 205}, HubControls,
     {{5, 5, 346, 170}, {5, 180, 70, 0}, {80, 182, 50, 15}, {135, 180, 50, 20}, {187, 180, 18, 20},
      {206, 180, 18, 20}, {225, 180, 60, 20}},
     {{5, 5, 390, 465}, {5, 475, 70, 0}, {80, 477, 50, 15}, {135, 475, 50, 20}, {187, 475, 18, 20},
      {206, 475, 18, 20}, {225, 475, 60, 20}}},
    {MenuId::ShowPinViewer, WindowId::PinWindow, "Pin Viewer", {635, 270}, {244, 156}, PinControls,
     {{0, 0, 280, 245}}, {{0, 0, 280, 245}}},
    {MenuId::About, WindowId::PinWindow, "About OWLET...", {635, 270}, {282, 226}, PinControls,
     {{0, 0, 280, 245}}, {{0, 0, 280, 245}}},
    {MenuId::ShowTerminal, WindowId::Terminal, "Terminal", {228, 480}, {480, 200}, NoControls, {}, {}},
};

// Compares by index and names the control that is off. The ASSERT guards places[i], but it leaves
// just this helper: the calling test goes on with its next step.
void ExpectPlaces(const std::vector<Control>& controls, const std::vector<QRect>& places) {
  ASSERT_EQ(controls.size(), places.size());
  for (size_t i = 0; i < controls.size(); ++i) {
    const QRect at = controls[i].widget->geometry();
    const QRect& want = places[i];
    // Height 0 in the table means that the height is not checked. {5, 180, 70, 0} accepts a box at
    // (5, 180) that is 70 wide, however high the style makes it.
    if (want.height() == 0) {
      EXPECT_EQ(QRect(at.x(), at.y(), at.width(), 0), want) << controls[i].name;
    } else {
      EXPECT_EQ(at, want) << controls[i].name;
    }
  }
}

// Reads the widget's flag, not the stacking on the screen. A null window gives false too, so a
// false answer alone does not show that the window is open.
bool Topmost(QWidget* w) { return w && (w->windowFlags() & Qt::WindowStaysOnTopHint); }

// Records the client sizes a window passes through.
class SizeRecorder : public QObject {
public:
  std::vector<QSize> sizes;
  // Must be set before the filter is installed: calling an empty std::function throws.
  std::function<bool(QObject*)> watched;

protected:
  // Installed on the application, the filter sees an event before its target does. The type is
  // tested first, so watched is asked about resize events and no others.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Resize && watched(object))
      sizes.push_back(static_cast<QResizeEvent*>(event)->size());
    // False lets the event go on to its target, so recording does not alter what the window does.
    return false;
  }
};

// Members are built from top to bottom and destroyed in reverse, so their order matters: the
// application and the scratch folder must stand before the program starts.
class ToolWindows : public ::testing::Test {
protected:
  QApplication& app_ = testing::TestApp();  // before any widget
  InScratchFolder folder_;  // no OWLET.ini: the built-in start values
  VirtualClock clock_;
  PosixSerialPortOpener ports_;  // never opened here
  // Last, because it is given the clock and the port opener: it is built after them and destroyed
  // before them.
  HostedProgram owlet_{clock_, ports_};

  QWidget* Tool(WindowId window) { return owlet_.Window(window); }
};

// The windows stay open while the loop goes on, and the About row follows the Pin viewer under the
// same WindowId. That step therefore also checks that title and size change from 244 x 156 to 282
// x 226.
TEST_F(ToolWindows, EachOpensFromItsMenuItemWithItsTitlePlaceAndControls) {
  for (const ToolCase& c : kTools) {
    SCOPED_TRACE(c.title);
    owlet_.Choose(c.item);
    QWidget* w = Tool(c.window);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle().toStdString(), c.title);
    EXPECT_EQ(w->pos(), c.at);
    EXPECT_EQ(w->size(), c.client);
    const Geometry reported = owlet_.host().GetGeometry(c.window);
    // The reported geometry mixes two measures, the outer corner from pos() and the client size
    // from size(): {613, 133, 381, 316} for the COG viewer.
    EXPECT_EQ(reported, (Geometry{c.at.x(), c.at.y(), c.client.width(), c.client.height()}));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    ExpectPlaces(c.controls(w), c.created);
  }
}

TEST_F(ToolWindows, ThePinWindowIsCreatedAtThePanelsSizeThenTakesThePinImagesSize) {
  SizeRecorder recorder;
  // isWidgetType() must come before the casts, as the filter meets objects that are not widgets.
  // isWindow() drops the child controls, whose own resize events would otherwise mix with the
  // window's.
  recorder.watched = [this](QObject* object) {
    return object->isWidgetType() && static_cast<QWidget*>(object)->isWindow() &&
           owlet_.host().WindowOf(static_cast<QWidget*>(object)) == WindowId::PinWindow;
  };
  // In place before the menu choice, because the first size is set while the window is being
  // created.
  qApp->installEventFilter(&recorder);
  owlet_.Choose(MenuId::ShowPinViewer);
  qApp->removeEventFilter(&recorder);
  ASSERT_FALSE(recorder.sizes.empty());
  EXPECT_EQ(recorder.sizes.front(), QSize(282, 226));
  EXPECT_EQ(recorder.sizes.back(), QSize(244, 156));
}

// Separates two conditions, which window is resized and which is active. The Terminal's row passes
// with two empty lists.
TEST_F(ToolWindows, AResizeLaysOutTheActiveWindowOnly) {
  for (const ToolCase& c : kTools) {
    SCOPED_TRACE(c.title);
    owlet_.Choose(c.item);
    QWidget* w = Tool(c.window);
    ASSERT_NE(w, nullptr);

    // The main window active: the listing is fitted, the tool window's controls stay.
    ASSERT_TRUE(owlet_.MakeActive(WindowId::Main));
    // Changes the tool window's own size while Main is active, so its controls should still stand
    // at the creation places.
    w->resize(kResized);
    Settle();
    ASSERT_EQ(w->size(), kResized);
    ExpectPlaces(c.controls(w), c.created);

    // The tool window active: a resize of any window lays it out.
    ASSERT_TRUE(owlet_.MakeActive(c.window));
    QWidget* main = owlet_.Window(WindowId::Main);
    // The tool window already has kResized, and giving it the same size again would raise no
    // resize event. The main window is resized instead; growing by 10 makes it a real change in
    // each pass of the loop.
    main->resize(main->size() + QSize(10, 10));
    Settle();
    ExpectPlaces(c.controls(w), c.resized);
  }
}

TEST_F(ToolWindows, ReChoosingTheCogViewerGivesAFreshUncolouredWindowAtItsCreationPlace) {
  owlet_.Choose(MenuId::ShowCogViewer);
  // A QPointer turns null when its widget is destroyed, which is how the test later sees that the
  // old window is gone.
  QPointer<QWidget> first = Tool(WindowId::CogViewer);
  ASSERT_TRUE(first);
  first->move(40, 50);
  first->resize(kResized);
  auto* cog = dynamic_cast<CogViewerWidget*>(first.data());
  ASSERT_NE(cog, nullptr);
  // The selection and the changed long give the first window something to lose. Without them the
  // checks for no colour and no selection would prove little.
  cog->List()->selectRow(20);
  owlet_.st().CogImage[20] = 0x1234;
  owlet_.program().viewers().RefreshCogViewer();
  Settle();
  const QModelIndex value = cog->List()->model()->index(20, 1);
  ASSERT_EQ(value.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(195, 250, 195));

  owlet_.Choose(MenuId::ShowCogViewer);
  // A widget handed to deleteLater() lives until its DeferredDelete event is delivered. Delivering
  // it here makes the QPointer check below meaningful.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(first) << "the old window is gone";
  auto* fresh = dynamic_cast<CogViewerWidget*>(Tool(WindowId::CogViewer));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->pos(), QPoint(613, 133));
  EXPECT_EQ(fresh->size(), QSize(381, 316));
  QAbstractItemModel* rows = fresh->List()->model();
  ASSERT_EQ(rows->rowCount(), 512);
  for (int r = 0; r < rows->rowCount(); ++r) {
    EXPECT_FALSE(rows->index(r, 1).data(Qt::BackgroundRole).isValid()) << "row " << r;
  }
  EXPECT_TRUE(fresh->List()->selectionModel()->selectedRows().isEmpty());
  EXPECT_EQ(fresh->ValueField()->text(), "");
  // The value outlives the window, as it comes from the program's state: 0x1234 is 4660. The
  // colour and the selection are what is lost.
  EXPECT_EQ(rows->index(20, 1).data().toString().toStdString(), "$00001234    4660");
}

TEST_F(ToolWindows, ReChoosingTheHubViewerGivesAFreshWindowWithFormatZeroAndPar) {
  owlet_.Choose(MenuId::ShowHubViewer);
  QPointer<QWidget> first = Tool(WindowId::HubViewer);
  auto* hub = dynamic_cast<HubViewerWidget*>(first.data());
  ASSERT_NE(hub, nullptr);
  first->move(-30, 10);
  first->resize(kResized);
  ASSERT_TRUE(owlet_.MakeActive(WindowId::HubViewer));
  // As the user chooses: two steps down the closed box, then typing.
  hub->FormatBox()->setFocus();
  QTest::keyClick(hub->FormatBox(), Qt::Key_Down);
  QTest::keyClick(hub->FormatBox(), Qt::Key_Down);
  hub->AddressField()->setFocus();
  // With the old text selected, the typed digits replace it instead of joining it.
  hub->AddressField()->selectAll();
  QTest::keyClicks(hub->AddressField(), "100");
  Settle();
  // Both inputs must have reached the program first, or the return to PAR and format 0 would show
  // nothing.
  ASSERT_EQ(owlet_.program().hubViewer().AddressField, "100");
  ASSERT_EQ(owlet_.program().hubViewer().Format, 2);

  owlet_.Choose(MenuId::ShowHubViewer);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(first) << "the old window is gone";
  auto* fresh = dynamic_cast<HubViewerWidget*>(Tool(WindowId::HubViewer));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->pos(), QPoint(284, 247));
  EXPECT_EQ(fresh->size(), QSize(356, 205));
  EXPECT_EQ(fresh->FormatBox()->currentIndex(), 0);
  EXPECT_EQ(fresh->FormatBox()->currentText().toStdString(), "$L $W");
  EXPECT_EQ(fresh->AddressField()->text().toStdString(), "PAR");
  EXPECT_EQ(fresh->List()->model()->rowCount(), 128);
}

// The Terminal, with its text kept: a fresh window at its creation place
// that shows the text so far.
TEST_F(ToolWindows, ReChoosingTheTerminalGivesAFreshWindowAtItsCreationPlaceWithTheTextKept) {
  owlet_.Choose(MenuId::ShowTerminal);
  QPointer<QWidget> first = Tool(WindowId::Terminal);
  ASSERT_TRUE(first);
  // The text goes in while the first window is open, so the second can show it only if it is kept
  // outside that widget.
  owlet_.host().RunAsEvent([this] { owlet_.program().viewers().ShowProgramText("n=1\r"); });
  first->move(40, 50);
  first->resize(kResized);
  Settle();

  owlet_.Choose(MenuId::ShowTerminal);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(first) << "the old window is gone";
  auto* fresh = dynamic_cast<TerminalWidget*>(Tool(WindowId::Terminal));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->pos(), QPoint(228, 480));
  EXPECT_EQ(fresh->size(), QSize(480, 200));
  // The carriage return sent above reads back as a single line break.
  EXPECT_EQ(fresh->TextArea()->toPlainText().toStdString(), "n=1\n");
}

// Must open the same windows that kViewerWindows lists. The tests walk the two arrays separately,
// so the order need not agree.
const MenuId kViewerItems[] = {MenuId::ShowHubViewer, MenuId::ShowCogViewer, MenuId::ShowPinViewer,
                               MenuId::ShowTerminal};
const WindowId kViewerWindows[] = {WindowId::HubViewer, WindowId::CogViewer, WindowId::PinWindow,
                                   WindowId::Terminal};

TEST_F(ToolWindows, ViewersOnTopMakesEveryOpenViewerTopmostOrNot) {
  ASSERT_TRUE(owlet_.host().Action(MenuId::ViewersOnTop)->isChecked()) << "checked without a settings file";
  for (MenuId item : kViewerItems) owlet_.Choose(item);
  for (WindowId window : kViewerWindows) EXPECT_TRUE(Topmost(Tool(window))) << static_cast<int>(window);
  std::vector<QPoint> places;
  // Changing a widget's window flags hides it in Qt, so the places are noted here and both place
  // and visibility are checked after each toggle.
  for (WindowId window : kViewerWindows) places.push_back(Tool(window)->pos());

  // The values are the states expected after each choice: the item starts checked, so the first
  // choice unchecks it and the second checks it again.
  for (const bool checked : {false, true}) {
    SCOPED_TRACE(checked ? "checked again" : "unchecked");
    owlet_.Choose(MenuId::ViewersOnTop);
    EXPECT_EQ(owlet_.host().Action(MenuId::ViewersOnTop)->isChecked(), checked);
    for (size_t i = 0; i < std::size(kViewerWindows); ++i) {
      QWidget* w = Tool(kViewerWindows[i]);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(Topmost(w), checked) << i;
      EXPECT_TRUE(w->isVisible()) << i;
      EXPECT_EQ(w->pos(), places[i]) << i;
    }
  }
}

TEST_F(ToolWindows, ViewersOpenedLaterFollowTheCheck) {
  owlet_.Choose(MenuId::ViewersOnTop);  // unchecked
  for (MenuId item : kViewerItems) owlet_.Choose(item);
  for (WindowId window : kViewerWindows) EXPECT_FALSE(Topmost(Tool(window))) << static_cast<int>(window);

  owlet_.Choose(MenuId::ViewersOnTop);  // checked
  // Chosen again so that the flag is read from windows opened under the new setting.
  for (MenuId item : kViewerItems) owlet_.Choose(item);
  for (WindowId window : kViewerWindows) EXPECT_TRUE(Topmost(Tool(window))) << static_cast<int>(window);
}

// Opening the panel ignores the check, but toggling the item acts on whatever holds
// WindowId::PinWindow. The title at the end shows that it is still the panel and not the Pin
// viewer.
TEST_F(ToolWindows, TheAboutPanelIsNotTopmostButTheMenuItemReachesIt) {
  owlet_.Choose(MenuId::About);
  ASSERT_NE(Tool(WindowId::PinWindow), nullptr);
  EXPECT_FALSE(Topmost(Tool(WindowId::PinWindow))) << "opened while the item is checked";

  owlet_.Choose(MenuId::ViewersOnTop);
  EXPECT_FALSE(Topmost(Tool(WindowId::PinWindow)));
  owlet_.Choose(MenuId::ViewersOnTop);
  EXPECT_TRUE(Topmost(Tool(WindowId::PinWindow)));
  EXPECT_EQ(Tool(WindowId::PinWindow)->windowTitle().toStdString(), "About OWLET...");
}

}  // namespace
}  // namespace owlet
