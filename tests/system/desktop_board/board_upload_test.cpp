// Upload code (F11) with no IDE on the desktop, on the whole virtual chip: a
// real owlet-sim serves a board whose EEPROM is blank (its booter waits for
// a loader), the real program's windows in this process, F11 pressed through
// xdotool. OWLET compiles the open example, loads it through the ROM's
// booter over its own port and debugs it on that port at once.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <string>

#include "app/desktop_program.h"
#include "ide/open_source_file.h"
#include "tests/support/desktop_session.h"
#include "tests/support/qt_app.h"

namespace owlet {
namespace {

using testing::PumpUntil;
using testing::XdoTool;

const auto kPump = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); };

std::string Status(DesktopProgram& p, int field) { return p.host().StatusField(field)->text().toStdString(); }

TEST(BoardDesktop, UploadCodeWithoutAnIdeCompilesLoadsAndDebugsTheOpenSource) {
  const std::string missing = testing::DesktopMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  testing::SimSession board("blink.spin", testing::SimSession::BlankBoard{});
  ASSERT_TRUE(board.Started()) << "owlet-sim did not link COM6";
  testing::TestApp(false);

  DesktopProgram owlet;
  owlet.Start();
  QMainWindow* main = owlet.host().MainWindowWidget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
  DebugState& st = owlet.program().st();

  // The example opened: the chip runs no program yet, so nothing answers
  // and the box says so; it is dismissed as a user would.
  QTimer dismiss;
  QObject::connect(&dismiss, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
  });
  dismiss.start(200);
  owlet.host().RunAsEvent([&] { LoadSourceFile(owlet.program().cx(), "blink.spin"); });
  dismiss.stop();
  EXPECT_EQ(st.SourcePath, "blink.spin");
  EXPECT_TRUE(st.PortOpen());

  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  ASSERT_TRUE(XdoTool({"key --clearmodifiers F11"}, kPump));
  ASSERT_TRUE(PumpUntil([&] { return Status(owlet, 0).rfind("@$", 0) == 0; }, 15000, kPump))
      << "status: " << Status(owlet, 0) << " / " << Status(owlet, 1);
  EXPECT_TRUE(st.PortOpen());
  EXPECT_EQ(st.CurrentPc, kUserCodeStart);
  const Listing& listing = owlet.program().listing();
  const int row = st.LineMap[kUserCodeStart];
  ASSERT_GT(row, 0) << "the listing is empty";
  const ListingRow& first = listing.Rows[static_cast<size_t>(row)];
  EXPECT_EQ(first.Background[0], kColourPcRow);
  EXPECT_EQ(first.AddrText.substr(0, 4), "00C ");
  EXPECT_NE(first.AddrText, "00C 00000000") << "the chip's code is not there";
  EXPECT_EQ(main->windowTitle().toStdString(), "OWLET - blink.spin");

  // Debugging goes on on the same port: a step.
  ASSERT_TRUE(XdoTool({"key --clearmodifiers F8"}, kPump));
  ASSERT_TRUE(PumpUntil([&] { return st.CurrentPc == kUserCodeStart + 1; }, 5000, kPump))
      << "pc " << st.CurrentPc << ", status: " << Status(owlet, 1);
  owlet.Shutdown();
}

}  // namespace
}  // namespace owlet
