// The program's dialogs on a real display with a window manager: each comes
// above the tool windows, the Pin viewer that stays on top included, so
// that its whole rectangle shows. The Pin viewer is put where the dialogs
// open, over the main window's middle.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/posix/posix_clock.h"
#include "core/posix/posix_serial_port.h"
#include "ide/open_source_file.h"
#include "ide/x11/x11_desktop.h"
#include "tests/support/hosted_program.h"
#include "tests/support/pty_chip.h"
#include "tests/support/desktop_session.h"
#include "tests/support/qt_app.h"

namespace owlet {
namespace {

using testing::HostedProgram;
using testing::InScratchFolder;
using testing::PumpUntil;

const auto kPump = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); };

// The window manager's stacking list, as the IDE bridge reads it.
struct Stacking : X11Desktop {
  std::string ClipboardText() override { return {}; }
  uint64_t OwletMainWindow() override { return 0; }
};

// What the window manager shows of a dialog while it is up.
struct Seen {
  bool shown = false;
  bool overlapsPins = false;
  bool onTop = false;       // the highest window of the desktop
  bool abovePins = false;   // above the Pin viewer in the stacking order
  std::string title;
};

// Once the modal dialog of type D is up and the window manager stacks it,
// notes where it stands, then closes it with done. The window manager may
// stack a new window on top a moment after it lists it: the dialog is
// watched for a second before its place counts.
template <typename D>
void WatchDialog(QWidget* pins, Seen& seen, const std::function<void(D*)>& done) {
  auto* timer = new QTimer;
  auto looks = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, pins, &seen, done, looks] {
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    Stacking desktop;
    const std::vector<uint64_t> stack = desktop.TopLevelWindows();
    const auto dialogAt =
        std::find(stack.begin(), stack.end(), static_cast<uint64_t>(dialog->winId())) - stack.begin();
    if (dialogAt == static_cast<long>(stack.size())) return;  // not stacked yet
    seen.shown = true;
    seen.title = dialog->windowTitle().toStdString();
    seen.overlapsPins = dialog->frameGeometry().intersects(pins->frameGeometry());
    seen.onTop = dialogAt == 0;
    // The Pin viewer by its title: a change of its flags gives it a new
    // native window, which its widget's id may not show yet.
    const std::string pinsTitle = pins->windowTitle().toStdString();
    const auto pinsAt = std::find_if(stack.begin(), stack.end(),
                                     [&](uint64_t w) { return desktop.WindowTitle(w) == pinsTitle; }) - stack.begin();
    seen.abovePins = pinsAt < static_cast<long>(stack.size()) && dialogAt < pinsAt;
    constexpr int kLooks = 10;  // a second
    if (!(seen.onTop && seen.abovePins) && ++*looks < kLooks) return;
    timer->stop();
    timer->deleteLater();
    done(dialog);
  });
  timer->start(100);
}

class DialogsOnTop : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string missing = testing::DesktopMissing();
    if (!missing.empty()) GTEST_SKIP() << missing;
    testing::TestApp(false);
    folder_ = std::make_unique<InScratchFolder>();
    owlet_ = std::make_unique<HostedProgram>(clock_, ports_);
    ASSERT_TRUE(owlet_->program().menu().Checked(MenuId::ViewersOnTop));
    owlet_->Choose(MenuId::ShowPinViewer);
    pins_ = owlet_->Window(WindowId::PinWindow);
    QWidget* main = owlet_->Window(WindowId::Main);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pins_));
    // Where a dialog of the main window opens: over its middle.
    const QPoint middle = main->frameGeometry().center();
    pins_->move(middle - QPoint(pins_->width() / 2, pins_->height() / 2));
    PumpUntil([] { return false; }, 500, kPump);
    owlet_->MakeActive(WindowId::Main);
  }

  void ExpectAboveThePins(const Seen& seen, const char* dialog) {
    ASSERT_TRUE(seen.shown) << dialog << " did not come up";
    EXPECT_TRUE(seen.overlapsPins) << dialog << ": the test needs it where the Pin viewer is";
    EXPECT_TRUE(seen.abovePins) << dialog << " is under the Pin viewer";
    EXPECT_TRUE(seen.onTop) << dialog << " is under another window";
  }

  PosixClock clock_;
  PosixSerialPortOpener ports_;
  std::unique_ptr<InScratchFolder> folder_;
  std::unique_ptr<HostedProgram> owlet_;
  QWidget* pins_ = nullptr;
};

TEST_F(DialogsOnTop, TheComPortDialogStandsAboveThePinViewer) {
  Seen seen;
  WatchDialog<QInputDialog>(pins_, seen, [](QInputDialog* dialog) { dialog->reject(); });
  owlet_->Choose(MenuId::ComPort);
  ExpectAboveThePins(seen, "the Com Port dialog");
  EXPECT_EQ(seen.title, "ComPort");
  EXPECT_EQ(owlet_->st().ComNr, 6) << "Cancel keeps the number";
}

// A port where nothing answers: the "no data" box of the load.
TEST_F(DialogsOnTop, TheNoDataBoxStandsAboveThePinViewer) {
  testing::PtyChip silent;
  ASSERT_FALSE(silent.device.empty());
  std::filesystem::create_symlink(silent.device, "COM6");
  const std::string source = std::string(OWLET_EXAMPLES) + "/blink.spin";
  Seen seen;
  std::string text;
  WatchDialog<QMessageBox>(pins_, seen, [&text](QMessageBox* box) {
    text = box->text().toStdString();
    box->accept();
  });
  owlet_->host().RunAsEvent([&] { LoadSourceFile(owlet_->program().cx(), source); });
  ExpectAboveThePins(seen, "the no data box");
  EXPECT_EQ(seen.title, "Error");
  EXPECT_EQ(text.rfind("no data - assembly code with Debug Kernel", 0), 0u) << text;
}

}  // namespace
}  // namespace owlet
