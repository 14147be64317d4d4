// The README's run command's road without its install and build: the demo
// script serves the examples, owlet starts as the script starts it, with the
// first example named on its command line, and is ready without a key; the
// other examples run on their own ports, the first on the whole chip too,
// and a whole Spin program compiled by owlet-sim whose Spin code feeds the
// debugged cog; F1 shows the manual.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/desktop_program.h"
#include "p8x32a/byte_order.h"
#include "ide/open_source_file.h"
#include "tests/support/run_program.h"
#include "tests/support/desktop_session.h"
#include "tests/support/qt_app.h"
#include "text/number_text.h"

namespace owlet {
namespace {

namespace fs = std::filesystem;
using testing::PumpUntil;
using testing::XdoTool;

const auto kPump = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); };

// scripts/demo.sh --serve in a folder of its own, stopped at the end.
class DemoServer {
public:
  DemoServer() : folder_(fs::temp_directory_path() / ("owlet-demo-test-" + std::to_string(getpid()))) {
    fs::remove_all(folder_);
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      setenv("OWLET_BUILD_DIR", OWLET_BUILD, 1);
      setenv("OWLET_DEMO_DIR", folder_.c_str(), 1);
      execl("/bin/bash", "bash", OWLET_DEMO_SCRIPT, "--serve", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~DemoServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  // Whether COM6 to COM<last> appeared.
  bool Serves(int last) const {
    for (int i = 0; i < 400; ++i) {
      bool all = true;
      for (int port = 6; port <= last; ++port) all = all && fs::exists(folder_ / ("COM" + std::to_string(port)));
      if (all) return true;
      if (waitpid(pid_, nullptr, WNOHANG) != 0) return false;
      usleep(50 * 1000);
    }
    return false;
  }
  const fs::path& Folder() const { return folder_; }

private:
  fs::path folder_;
  pid_t pid_ = -1;
};

// The long at cog address 12 as the assembler makes the example.
uint32_t AssembledLong12(const fs::path& source) {
  const fs::path image = source.string() + ".dat";
  testing::RunProgram(OWLET_SIM, "--assemble-only -o '" + image.string() + "' '" + source.string() + "'");
  std::ifstream file(image, std::ios::binary);
  unsigned char bytes[4] = {};
  file.seekg(4 * kUserCodeStart);
  file.read(reinterpret_cast<char*>(bytes), 4);
  return file ? p8x32a::LittleEndianLong(bytes) : 0xDEADBEEFu;
}

class DemoTest : public ::testing::Test {
protected:
  std::string Status(int field) { return owlet_->host().StatusField(field)->text().toStdString(); }
  const ListingRow* RowOf12() {
    const auto& rows = owlet_->program().listing().Rows;
    const int row = owlet_->program().st().LineMap[kUserCodeStart];
    return row > 0 && static_cast<size_t>(row) < rows.size() ? &rows[static_cast<size_t>(row)] : nullptr;
  }
  // Com Port n, the port closed, the source opened: the debugger then loads
  // the cog of the chip on COM<n>. False when the port did not close.
  bool OpenOnPort(int port, const fs::path& source) {
    QTimer::singleShot(200, [port] {
      if (auto* ask = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
        ask->setTextValue(QString::number(port));
        ask->accept();
      }
    });
    owlet_->host().Post(Event::MenuCommand(MenuId::ComPort));
    EXPECT_EQ(owlet_->program().st().ComNr, port);
    owlet_->host().Post(Event::MenuCommand(MenuId::ComOpenClose));
    if (owlet_->program().st().PortOpen()) return false;
    owlet_->host().RunAsEvent([&] { LoadSourceFile(owlet_->program().cx(), source.string()); });
    return true;
  }
  // Loaded at the info long: the status tells where the code sits.
  bool Loaded() {
    return PumpUntil([&] { return Status(0).rfind("@$", 0) == 0 && Status(0).find(" in MainRAM") != std::string::npos; },
                     8000, kPump);
  }
  std::unique_ptr<DesktopProgram> owlet_;
};

TEST_F(DemoTest, OpensTheFirstExampleServesTheOthersAndF1ShowsTheManual) {
  const std::string missing = testing::DesktopMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  DemoServer demo;
  ASSERT_TRUE(demo.Serves(12)) << "the demo did not serve COM6 to COM12";
  const fs::path before = fs::current_path();
  fs::current_path(demo.Folder());
  testing::TestApp(false);

  // As the script starts it: owlet blink.spin in the demo's folder.
  owlet_ = std::make_unique<DesktopProgram>();
  owlet_->Start((demo.Folder() / "blink.spin").string());
  QMainWindow* main = owlet_->host().MainWindowWidget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
  DebugState& st = owlet_->program().st();
  ASSERT_TRUE(Loaded()) << Status(0) << " / " << Status(1);
  EXPECT_EQ(Status(0), "@$18 in MainRAM");
  EXPECT_EQ(main->windowTitle().toStdString(), "OWLET - blink.spin");
  EXPECT_TRUE(st.PortOpen());
  EXPECT_EQ(st.CurrentPc, kUserCodeStart);
  ASSERT_NE(RowOf12(), nullptr) << "the listing is empty";
  EXPECT_EQ(RowOf12()->Background[0], kColourPcRow);
  EXPECT_EQ(RowOf12()->AddrText, "00C " + Hex(AssembledLong12(demo.Folder() / "blink.spin"), 8));

  // Another example on its port: Com Port 7, the port closed, the file opened.
  ASSERT_TRUE(OpenOnPort(7, demo.Folder() / "djnz_loop.spin")) << "COM7: the port in use did not close";
  ASSERT_TRUE(Loaded()) << Status(0) << " / " << Status(1);
  EXPECT_EQ(main->windowTitle().toStdString(), "OWLET - djnz_loop.spin");
  ASSERT_NE(RowOf12(), nullptr);
  EXPECT_EQ(RowOf12()->AddrText, "00C " + Hex(AssembledLong12(demo.Folder() / "djnz_loop.spin"), 8))
      << "the codes are not those of the chip that runs djnz_loop.spin";

  // The whole chip: the first example booted from its image with the real
  // debug kernel, on the port after the examples.
  ASSERT_TRUE(OpenOnPort(11, demo.Folder() / "blink.spin")) << "COM11: the port in use did not close";
  ASSERT_TRUE(Loaded()) << Status(0) << " / " << Status(1);
  ASSERT_NE(RowOf12(), nullptr);
  EXPECT_EQ(RowOf12()->AddrText, "00C " + Hex(AssembledLong12(demo.Folder() / "blink.spin"), 8))
      << "the whole chip's cog does not hold blink.spin";

  // The whole Spin program: feed_squares.spin compiled with the kernel's
  // object; its cog's code lies in the top object's DAT, after the
  // object's header and its three entries ($10 + 12).
  ASSERT_TRUE(OpenOnPort(12, demo.Folder() / "feed_squares.spin")) << "COM12: the port in use did not close";
  ASSERT_TRUE(Loaded()) << Status(0) << " / " << Status(1);
  EXPECT_EQ(Status(0), "@$1C in MainRAM");
  ASSERT_NE(RowOf12(), nullptr);
  EXPECT_EQ(RowOf12()->AddrText, "00C " + Hex(AssembledLong12(demo.Folder() / "feed_squares.spin"), 8))
      << "the whole chip's cog does not hold feed_squares.spin";

  // F1: the manual the demo put in its folder, in the desktop's PDF viewer.
  ASSERT_TRUE(fs::file_size(demo.Folder() / "OWLET User's Manual.pdf") > 0);
  ASSERT_TRUE(XdoTool({"windowactivate --sync " + std::to_string(main->winId()) + " sleep 0.3 key F1"}, kPump));
  std::vector<std::string> viewer;
  PumpUntil([&] {
    viewer = testing::WindowsNamed("OWLET User.s Manual", 0);
    return !viewer.empty();
  }, 30000, kPump);
  EXPECT_FALSE(viewer.empty()) << "no window shows the manual after F1";
  // The viewer is the desktop's program, not owlet's child (it may not even
  // tell its process): it is ended through its window.
  for (const std::string& window : viewer) testing::XdoToolOutput("windowkill " + window);
  EXPECT_TRUE(testing::WindowsNamed("OWLET User.s Manual", 0).empty());

  owlet_->Shutdown();
  owlet_.reset();
  fs::current_path(before);
}

}  // namespace
}  // namespace owlet
