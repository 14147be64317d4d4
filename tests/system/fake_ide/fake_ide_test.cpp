// The bridge against the fake IDE on the real desktop of the test run:
// the real window search, foreground switch, XTest keys and X clipboard.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ide/ide_bridge.h"
#include "ide/x11/x11_desktop.h"
#include "tests/support/test_program.h"
#include "text/codepage.h"

extern char** environ;

namespace owlet {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Real time that keeps this process's own window answering while it waits.
class PumpingClock : public Clock {
public:
  void SleepMs(int ms) override {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(2ms);
    }
  }
  int64_t NowUs() const override {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

// The X11 desktop completed as the program's Qt side completes it.
class QtX11Desktop : public X11Desktop {
public:
  explicit QtX11Desktop(uint64_t main) : main_(main) {}
  std::string ClipboardText() override {
    const QByteArray utf8 = QGuiApplication::clipboard()->text().toUtf8();
    return Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
  }
  uint64_t OwletMainWindow() override { return main_; }

private:
  uint64_t main_;
};

std::string FileBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

class StandinIdeTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    previous_dir_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "owlet-standin-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);

    owlet_window_ = std::make_unique<QWindow>();
    owlet_window_->setTitle(QString::fromStdString("OWLET " + mark_));
    owlet_window_->resize(200, 100);
    owlet_window_->show();
    desk_ = std::make_unique<QtX11Desktop>(owlet_window_->winId());
    ASSERT_TRUE(desk_->Connected());
  }

  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    desk_.reset();
    owlet_window_.reset();
    if (!dir_.empty()) {
      fs::current_path(previous_dir_);
      std::error_code ec;
      fs::remove_all(dir_, ec);
    }
  }

  // Starts the fake IDE on the file with the title; returns its window.
  uint64_t StartIde(const std::string& source) {
    {
      std::ofstream(dir_ / "demo.spin", std::ios::binary) << source;
    }
    const std::string title = "Propeller Tool - " + mark_ + " demo.spin";
    const std::string file = (dir_ / "demo.spin").string();
    const std::string marker = (dir_ / "loaded").string();
    const char* args[] = {FAKE_IDE, "--title", title.c_str(), "--file", file.c_str(),
                          "--",        "touch",   marker.c_str(), nullptr};
    if (posix_spawn(&pid_, FAKE_IDE, nullptr, nullptr, const_cast<char**>(args), environ) != 0) {
      pid_ = 0;
      return 0;
    }
    uint64_t w = 0;
    Eventually([&] { return (w = FindWindowByTitlePart(*desk_, mark_ + " demo")) != 0; });
    return w;
  }

  bool Eventually(const std::function<bool()>& done) {
    PumpingClock clock;
    for (int i = 0; i < 500; ++i) {
      if (done()) return true;
      clock.SleepMs(20);
    }
    return done();
  }

  // Another program may take the focus meanwhile: a few tries.
  bool Foreground(uint64_t w) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      desk_->SetForegroundWindow(w);
      if (Eventually([&] { return desk_->GetForegroundWindow() == w; })) return true;
    }
    return false;
  }

  int argc_ = 1;
  char arg0_[12] = "standin";
  char* argv_[2] = {arg0_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
  std::unique_ptr<QWindow> owlet_window_;
  std::unique_ptr<QtX11Desktop> desk_;
  std::string mark_ = "<standin test " + std::to_string(getpid()) + ">";
  fs::path previous_dir_;
  fs::path dir_;
  pid_t pid_ = 0;
  PumpingClock clock_;
  testing::TestProgram p;
  Context cx{p.st(), p.ui, clock_, p.ports, p.menu, p.components};
};

TEST_F(StandinIdeTest, FetchSourceCopiesTheEditorTextIntoAsmSource) {
  const uint64_t ide = StartIde("CON\r\n  _clkmode = xtal1\r\nDAT\r\n  org 0\r\n  nop\r\n");
  ASSERT_NE(ide, 0u);
  // Highest in the Z order, it is the one the fetch finds.
  ASSERT_TRUE(Foreground(ide));

  FetchSource(cx, *desk_);

  EXPECT_EQ(cx.st.IdeWindow, ide);
  EXPECT_TRUE(p.ui.messageBoxes.empty());
  EXPECT_EQ(cx.st.SourcePath, "asmsource.spin");
  // The editor hands its lines over with LF; the bridge adds one CR LF.
  EXPECT_EQ(FileBytes("asmsource.spin"), "CON\n  _clkmode = xtal1\nDAT\n  org 0\n  nop\n\r\n");
  EXPECT_TRUE(Eventually([&] { return desk_->GetForegroundWindow() == owlet_window_->winId(); }));
}

TEST_F(StandinIdeTest, F10SavesTheEditedTextAndRunsTheLoadCommand) {
  const uint64_t ide = StartIde("DAT\r\n  org 0\r\n");
  ASSERT_NE(ide, 0u);
  ASSERT_TRUE(Foreground(ide));
  // Select everything and type over it.
  desk_->KeyDown(kVkControl);
  desk_->KeyDown(kVkA);
  desk_->KeyUp(kVkA);
  desk_->KeyUp(kVkControl);
  for (uint8_t vk : {'N', 'O', 'P'}) {
    desk_->KeyDown(vk);
    desk_->KeyUp(vk);
  }
  desk_->KeyDown(kVkF10);
  desk_->KeyUp(kVkF10);

  const auto started = std::chrono::steady_clock::now();
  WaitForIdeLoad(cx, *desk_);
  // The fake IDE's progress window ended the wait, not the time-out.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  EXPECT_TRUE(Eventually([&] { return fs::exists(dir_ / "loaded"); }));
  EXPECT_EQ(FileBytes(dir_ / "demo.spin"), "nop");
}

}  // namespace
}  // namespace owlet
