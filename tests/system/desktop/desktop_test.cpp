// The desktop program on a real X display with a window manager, talking to a
// real owlet-sim over a pseudo-terminal, driven with xdotool's real input.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <fstream>
#include <sstream>

#include "tests/support/desktop_session.h"
#include "tests/support/qt_app.h"
#include "app/desktop_program.h"
#include "ui/qt/viewers/terminal_widget.h"

namespace owlet {
namespace {

using testing::PumpUntil;
using testing::SimSession;
using testing::XdoTool;

const auto kPump = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); };

std::string Status(DesktopProgram& p, int field) { return p.host().StatusField(field)->text().toStdString(); }

int RowOf(const Listing& listing, const std::string& text) {
  for (size_t r = 0; r < listing.Rows.size(); ++r) {
    if (listing.Rows[r].LineText.find(text) != std::string::npos) return static_cast<int>(r);
  }
  return -1;
}

QPoint CheckBoxOnScreen(QTableView* view, int row) {
  const QModelIndex index = view->model()->index(row, 0);
  view->scrollTo(index);
  QStyleOptionViewItem option;
  option.initFrom(view->viewport());
  option.rect = view->visualRect(index);
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  option.text = index.data().toString();
  option.font = view->font();
  option.fontMetrics = QFontMetrics(view->font());
  const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
  return view->viewport()->mapToGlobal(box.center());
}

std::string Key(const char* key) { return std::string("key --clearmodifiers ") + key; }

TEST(Desktop, OpenAnExampleCheckARowRunToTheBreakStepAndStop) {
  const std::string missing = testing::DesktopMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  SimSession sim("blink.spin");
  ASSERT_TRUE(sim.Started()) << "owlet-sim did not link COM6";
  testing::TestApp(false);

  DesktopProgram owlet;
  owlet.Start();
  QMainWindow* main = owlet.host().MainWindowWidget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  DebugState& st = owlet.program().st();
  Listing& listing = owlet.program().listing();

  // File menu, third item, then the dialog: the file's name and Enter (the
  // first Enter may only take the name completer's suggestion).
  ASSERT_TRUE(XdoTool({Key("alt+f") + " sleep 0.3 " + Key("Down Down Return") + " sleep 1",
                       "type blink.spin", "sleep 0.5 " + Key("Return") + " sleep 0.5 " + Key("Return")},
                      kPump));
  ASSERT_TRUE(PumpUntil([&] { return Status(owlet, 0).rfind("@$", 0) == 0; }, 5000, kPump))
      << "status: " << Status(owlet, 0) << " / " << Status(owlet, 1);
  EXPECT_EQ(main->windowTitle().toStdString(), "OWLET - blink.spin");
  EXPECT_TRUE(st.PortOpen());
  EXPECT_EQ(st.CurrentPc, 12);

  const int xorRow = RowOf(listing, "xor     outa");
  ASSERT_GT(xorRow, 0);
  int32_t xorAddress = kUserCodeStart;
  while (xorAddress < kCogLongs - 1 && st.LineMap[xorAddress] != xorRow) ++xorAddress;
  ASSERT_EQ(st.LineMap[xorAddress], xorRow);
  const QPoint box = CheckBoxOnScreen(owlet.host().ListingView(), xorRow);
  // The example marks this row in its source: the mouse takes the mark off
  // and puts it on again.
  const ListingRow& xorLine = listing.Rows[static_cast<size_t>(xorRow)];
  ASSERT_TRUE(xorLine.Checked);
  // No --sync: it waits for the pointer to move, which it need not.
  ASSERT_TRUE(XdoTool({"mousemove " + std::to_string(box.x()) + " " + std::to_string(box.y()) + " sleep 0.2 click 1"},
                      kPump));
  ASSERT_TRUE(PumpUntil([&] { return !xorLine.Checked; }, 2000, kPump));
  ASSERT_TRUE(XdoTool({"sleep 0.6 click 1"}, kPump));  // not a double click
  ASSERT_TRUE(PumpUntil([&] { return xorLine.Checked; }, 2000, kPump));

  ASSERT_TRUE(XdoTool({Key("F5")}, kPump));
  ASSERT_TRUE(PumpUntil([&] { return Status(owlet, 1) == "Break"; }, 5000, kPump))
      << "status: " << Status(owlet, 1);
  EXPECT_EQ(st.CurrentPc, xorAddress);
  EXPECT_EQ(listing.Rows[static_cast<size_t>(xorRow)].Background[0], kColourPcRow);
  EXPECT_EQ(Status(owlet, 0).rfind("PC=$", 0), 0u) << Status(owlet, 0);
  PumpUntil([] { return false; }, 200, kPump);  // painted
  QGuiApplication::primaryScreen()->grabWindow(0).save(OWLET_ARTIFACTS "/desktop_break.png");

  ASSERT_TRUE(XdoTool({Key("F8")}, kPump));
  ASSERT_TRUE(PumpUntil([&] { return st.CurrentPc == xorAddress + 1; }, 5000, kPump))
      << "pc " << st.CurrentPc << ", status: " << Status(owlet, 1);
  const int nextRow = st.LineMap[xorAddress + 1];
  EXPECT_EQ(listing.Rows[static_cast<size_t>(nextRow)].Background[0], kColourPcRow);
  EXPECT_FALSE(listing.Rows[static_cast<size_t>(xorRow)].Background[0].has_value());

  ASSERT_TRUE(XdoTool({Key("F6")}, kPump));
  ASSERT_TRUE(PumpUntil([&] { return Status(owlet, 1) == "Stopped"; }, 5000, kPump))
      << "status: " << Status(owlet, 1);
  EXPECT_EQ(st.CurrentPc, 12);

  // The window manager's close key ends the program.
  ASSERT_TRUE(XdoTool({Key("alt+F4")}, kPump));
  EXPECT_TRUE(PumpUntil([&] { return st.QuitFlag; }, 3000, kPump));
  owlet.Shutdown();
  EXPECT_FALSE(st.PortOpen());
  EXPECT_FALSE(std::filesystem::exists("OWLET.ini"));
}

// A Spin program on the whole chip prints "n=" and its number each pass into
// the kernel's text channel while the debugged cog stops at its breakpoint
// (the row marked in the source): Debug > Terminal shows the text, kept
// across the breaks, and its Clear empties it.
TEST(Desktop, TheTerminalShowsTheProgramsTextAcrossBreaks) {
  const std::string missing = testing::DesktopMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  SimSession sim("print_squares.spin", OWLET_FIXTURES "/kernel", true);
  ASSERT_TRUE(sim.Started()) << "owlet-sim did not link COM6";
  testing::TestApp(false);

  DesktopProgram owlet;
  owlet.Start("print_squares.spin");
  QMainWindow* main = owlet.host().MainWindowWidget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  ASSERT_TRUE(PumpUntil([&] { return Status(owlet, 0).rfind("@$", 0) == 0; }, 5000, kPump))
      << "status: " << Status(owlet, 0) << " / " << Status(owlet, 1);

  // Debug menu, "T&erminal".
  ASSERT_TRUE(XdoTool({Key("alt+d") + " sleep 0.3 " + Key("e")}, kPump));
  ASSERT_TRUE(PumpUntil([&] { return owlet.host().Window(WindowId::Terminal) != nullptr; }, 3000, kPump));
  auto* terminal = dynamic_cast<TerminalWidget*>(owlet.host().Window(WindowId::Terminal));
  ASSERT_NE(terminal, nullptr);
  EXPECT_EQ(terminal->windowTitle().toStdString(), "Terminal");
  const auto shown = [&] { return terminal->TextArea()->toPlainText().toStdString(); };

  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  const int32_t breakpoint = 21;  // wrlong product, out: the row marked <BP>
  for (int pass = 2; pass <= 4; ++pass) {
    SCOPED_TRACE(pass);
    ASSERT_TRUE(XdoTool({Key("F5")}, kPump));
    const std::string expected = pass == 2 ? "" : "n=" + std::to_string(pass - 1) + "\n";
    ASSERT_TRUE(PumpUntil([&] { return Status(owlet, 1) == "Break" && shown().ends_with(expected); }, 5000, kPump))
        << "status: " << Status(owlet, 1) << "; the Terminal shows: " << shown();
    EXPECT_EQ(owlet.program().st().CurrentPc, breakpoint);
  }
  EXPECT_EQ(shown(), "n=2\nn=3\n") << "the first number went out before the debugger spoke";
  PumpUntil([] { return false; }, 200, kPump);  // painted
  QGuiApplication::primaryScreen()->grabWindow(0).save(OWLET_ARTIFACTS "/desktop_terminal.png");

  terminal->ClearButton()->click();
  ASSERT_TRUE(PumpUntil([&] { return shown().empty(); }, 2000, kPump));
  ASSERT_TRUE(XdoTool({Key("F5")}, kPump));
  ASSERT_TRUE(PumpUntil([&] { return Status(owlet, 1) == "Break" && shown() == "n=4\n"; }, 5000, kPump))
      << "the Terminal shows: " << shown();
  owlet.Shutdown();
}

long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// The owlet program, started with argument (none when null); it ends with
// the test.
pid_t StartOwlet(const char* argument) {
  const pid_t owlet = fork();
  if (owlet == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    execl(OWLET_PROGRAM, OWLET_PROGRAM, argument, static_cast<char*>(nullptr));
    _exit(127);
  }
  return owlet;
}

// Waits for owlet to end: its exit code, or -1 when it had to be killed.
int ExitCode(pid_t owlet) {
  int status = -1;
  for (int i = 0; i < 200 && waitpid(owlet, &status, WNOHANG) == 0; ++i) usleep(50 * 1000);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  kill(owlet, SIGKILL);
  waitpid(owlet, &status, 0);
  return -1;
}

// The program itself, as a user starts it: it loads an example, stays within
// its memory budget and ends with code 0 when its window is closed.
TEST(Desktop, OwletProgramLoadsAnExampleWithinItsMemoryAndEndsOnClose) {
  const std::string missing = testing::DesktopMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  SimSession sim("blink.spin");
  ASSERT_TRUE(sim.Started()) << "owlet-sim did not link COM6";

  const pid_t owlet = StartOwlet(nullptr);
  const auto noPump = [] {};
  ASSERT_TRUE(XdoTool({"search --sync --onlyvisible --name '^OWLET$' windowactivate --sync sleep 0.3 " +
                           Key("alt+f") + " sleep 0.3 " + Key("Down Down Return") + " sleep 1",
                       "type blink.spin", "sleep 0.5 " + Key("Return") + " sleep 0.5 " + Key("Return"),
                       "search --sync --onlyvisible --name '^OWLET - blink.spin$'"},
                      noPump));
  usleep(500 * 1000);  // the info request after the scan

  const long kib = ResidentKiB(owlet);
  std::ofstream(OWLET_ARTIFACTS "/owlet_rss.txt") << kib << " KiB\n";
  RecordProperty("VmRSS_KiB", std::to_string(kib));
  EXPECT_GT(kib, 0);
  EXPECT_LE(kib, 150 * 1024);

  ASSERT_TRUE(XdoTool({Key("alt+F4")}, noPump));
  EXPECT_EQ(ExitCode(owlet), 0) << "-1: owlet did not end on close";
  EXPECT_FALSE(std::filesystem::exists("OWLET.ini"));
}

// `owlet FILE`, as the desktop entry starts it: the source is opened at
// start, so the title names it without a key pressed; the path is the
// current folder's, turned into a full one.
TEST(Desktop, OwletFileOpensTheSourceAtStart) {
  const std::string missing = testing::DesktopMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  SimSession sim("blink.spin");
  ASSERT_TRUE(sim.Started()) << "owlet-sim did not link COM6";

  const pid_t owlet = StartOwlet("blink.spin");
  const std::vector<std::string> shown = testing::WindowsNamed("^OWLET - blink.spin$", 20000);
  EXPECT_EQ(shown.size(), 1u) << "no window titled by the scan of blink.spin";
  if (!shown.empty()) {
    EXPECT_TRUE(XdoTool({"windowactivate --sync " + shown[0] + " sleep 0.5 " + Key("alt+F4")}, [] {}));
  }
  EXPECT_EQ(ExitCode(owlet), 0) << "-1: owlet did not end on close";
}

}  // namespace
}  // namespace owlet
