// The virtual chip dies while it sends a cog dump and is started again: the
// debugger, on the real serial port and the real clock, reports that no data
// came, keeps going, and works with the new chip once the port has been
// closed and opened again.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdlib.h>
#include <string>
#include <thread>

#include "core/kernel_link.h"
#include "core/posix/posix_clock.h"
#include "core/posix/posix_serial_port.h"
#include "core/program_flow.h"
#include "tests/support/recording_components.h"
#include "tests/support/recording_ui_host.h"

namespace owlet::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kComNr = 6;
const char kNoDataMessage[] = "no data - assembly code with Debug Kernel\nloaded in Propeller chip?";

// One owlet-sim process serving COM6 in the current folder.
class Sim {
public:
  Sim(const std::string& source, bool instant) {
    const fs::path link = "COM" + std::to_string(kComNr);
    std::error_code ec;
    const fs::path before = fs::read_symlink(link, ec);
    pid_ = fork();
    if (pid_ == 0) {
      const std::string port = std::to_string(kComNr);
      freopen("/dev/null", "w", stdout);
      freopen("sim.log", "a", stderr);
      if (instant) {
        execl(OWLET_SIM_BIN, OWLET_SIM_BIN, "--port", port.c_str(), "--instant", source.c_str(), nullptr);
      } else {
        execl(OWLET_SIM_BIN, OWLET_SIM_BIN, "--port", port.c_str(), source.c_str(), nullptr);
      }
      _exit(127);
    }
    // Ready once its own link is in place: a new one, to a device that exists.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      const fs::path target = fs::read_symlink(link, ec);
      if (!ec && target != before && fs::exists(link, ec)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~Sim() {
    if (pid_ > 0) Kill(SIGTERM);
  }
  Sim(const Sim&) = delete;
  Sim& operator=(const Sim&) = delete;

  void Kill(int signal) {
    kill(pid_, signal);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

private:
  pid_t pid_ = -1;
};

// The real port, and a word when the program asks for a cog dump.
class WatchedPort : public SerialPort {
public:
  WatchedPort(std::unique_ptr<SerialPort> port, std::function<void()>& onDumpRequest)
      : port_(std::move(port)), on_dump_request_(onDumpRequest) {}
  int BytesAvailable() override { return port_->BytesAvailable(); }
  int Read(uint8_t* buffer, int n) override { return port_->Read(buffer, n); }
  int Write(const uint8_t* data, int n) override {
    const int written = port_->Write(data, n);
    if (n == 4 && data[0] == 0x05 && data[1] == ('d' | 0x80) && on_dump_request_) on_dump_request_();
    return written;
  }

private:
  std::unique_ptr<SerialPort> port_;
  std::function<void()>& on_dump_request_;
};

class WatchedOpener : public SerialPortOpener {
public:
  std::unique_ptr<SerialPort> Open(int comNr) override {
    auto port = real_.Open(comNr);
    if (port == nullptr) return nullptr;
    return std::make_unique<WatchedPort>(std::move(port), onDumpRequest);
  }
  std::function<void()> onDumpRequest;

private:
  PosixSerialPortOpener real_;
};

class SimRestart : public ::testing::Test {
protected:
  void SetUp() override {
    previous_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "owlet-sim-restart-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::copy_file(fs::path(OWLET_FIXTURES) / "robustness" / "counter.spin", folder_ / "counter.spin");
    // The port is found as COM6 in the current folder.
    fs::current_path(folder_);
    st.ComNr = kComNr;
  }
  void TearDown() override {
    st.PortHandle.reset();
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  void Command(MenuId item) { Dispatch(cx, Event::MenuCommand(item)); }
  // A status text that begins with text was shown.
  bool Said(const std::string& text) const {
    const auto& shown = ui.statusHistory[1];
    return std::any_of(shown.begin(), shown.end(), [&](const std::string& s) { return s.rfind(text, 0) == 0; });
  }

  std::string Source() const { return (folder_ / "counter.spin").string(); }

  DebugState st;
  PosixClock clock;
  RecordingUiHost ui{clock};
  WatchedOpener ports;
  MenuModel menu;
  RecordingComponents components;
  Context cx{st, ui, clock, ports, menu, components};

private:
  fs::path previous_;
  fs::path folder_;
};

TEST_F(SimRestart, NoDataWhileTheChipIsGoneAndAllWellAfterComOpenCloseWithTheNewOne) {
  std::optional<Sim> sim;
  sim.emplace(Source(), false);  // at line speed, so the dump takes its time
  Command(MenuId::ComOpenClose);
  ASSERT_TRUE(st.PortOpen()) << "owlet-sim did not link COM6";
  InfoRequest(cx);
  ASSERT_EQ(ui.status[0].rfind("@$", 0), 0u) << "the first chip answers";

  // The chip dies a little after it has begun to send the dump of the stop.
  ports.onDumpRequest = [&] {
    ports.onDumpRequest = nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    sim->Kill(SIGKILL);
  };
  const auto image = st.CogImage;
  Command(MenuId::Stop);
  ASSERT_EQ(ui.messageBoxes.size(), 1u);
  EXPECT_EQ(ui.messageBoxes[0], std::make_pair(std::string("Error"), std::string(kNoDataMessage)));
  EXPECT_TRUE(Said("propeller does not respond"));
  EXPECT_EQ(st.CogImage, image) << "a broken dump changes nothing";

  // The debugger goes on without its chip: a run, its ticks, a stop.
  Command(MenuId::Run);
  EXPECT_EQ(st.RunState, kRunning);
  for (int i = 0; i < 25; ++i) Dispatch(cx, Event::Of(EventKind::TimerTick, WindowId::Main));
  Command(MenuId::Stop);
  EXPECT_EQ(ui.messageBoxes.size(), 2u);
  EXPECT_EQ(st.RunState, kIdle);
  EXPECT_EQ(st.CurrentPc, kUserCodeStart);

  // A new chip on the same COM port; the user closes the port and opens it.
  sim.reset();
  sim.emplace(Source(), true);
  ui.statusHistory[1].clear();
  Command(MenuId::ComOpenClose);
  EXPECT_FALSE(st.PortOpen());
  Command(MenuId::ComOpenClose);
  ASSERT_TRUE(st.PortOpen());
  EXPECT_TRUE(menu.Checked(MenuId::ComOpenClose));

  Command(MenuId::Stop);
  EXPECT_EQ(ui.messageBoxes.size(), 2u) << "no new error";
  EXPECT_FALSE(Said("propeller does not respond"));
  EXPECT_EQ(ui.status[1], "Stopped");
  EXPECT_NE(st.CogImage[0], 0u) << "the kernel's longs came in the dump";
  EXPECT_EQ(st.CogImage[13], 0x80FC2001u) << "add count, #1";
  InfoRequest(cx);
  EXPECT_EQ(ui.status[0].rfind("@$", 0), 0u);
}

}  // namespace
}  // namespace owlet::testing
