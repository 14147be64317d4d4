#pragma once
// The bridge's world for tests: a fake desktop and logging stand-ins for the
// window host, the port opener and the listing, all writing one time line
// ("200 KeyDown 11") on the virtual clock, so a test sees every step, its
// order and its pauses. Each test runs in a fresh, empty working folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ide/desktop.h"
#include "tests/support/test_program.h"

namespace owlet::testing {

// Every entry starts with the virtual time in milliseconds.
class TimeLine {
public:
  explicit TimeLine(Clock& clock) : clock_(clock) {}
  void Add(const std::string& what);
  std::vector<std::string> entries;
  // Called with each entry as it is added.
  std::function<void(const std::string&)> onEntry;

private:
  Clock& clock_;
};

struct FakeWindow {
  uint64_t id;
  std::string title;
};

class FakeDesktop : public Desktop {
public:
  explicit FakeDesktop(TimeLine& log) : log_(log) {}

  std::vector<uint64_t> TopLevelWindows() override;
  std::string WindowTitle(uint64_t window) override;
  bool IsWindow(uint64_t window) override;
  void SetForegroundWindow(uint64_t window) override;
  uint64_t GetForegroundWindow() override;
  void KeyDown(uint8_t vk) override;
  void KeyUp(uint8_t vk) override;
  std::string ClipboardText() override;
  uint64_t OwletMainWindow() override { return owletMain; }

  std::vector<FakeWindow> windows;  // highest in the Z order first
  uint64_t foreground = 0;
  uint64_t owletMain = 1;
  std::string clipboard;

private:
  TimeLine& log_;
};

// Logs the message boxes and the tool windows' minimise and restore.
class LoggingUiHost : public RecordingUiHost {
public:
  LoggingUiHost(Clock& clock, TimeLine& log) : RecordingUiHost(clock), log_(log) {}
  void MessageBox(const std::string& title, const std::string& text) override;
  void Minimise(WindowId window) override;
  void Restore(WindowId window) override;

private:
  TimeLine& log_;
};

// Logs each port that opens ("port open") and closes ("port closed").
class LoggingOpener : public ScriptedOpener {
public:
  explicit LoggingOpener(TimeLine& log) : log_(log) {}
  std::unique_ptr<SerialPort> Open(int comNr) override;

private:
  TimeLine& log_;
};

// Logs the scans of the load.
class LoggingComponents : public RecordingComponents {
public:
  explicit LoggingComponents(TimeLine& log) : log_(log) {}
  void ScanSource(const std::string& path, const std::string& ideTitle) override;

private:
  TimeLine& log_;
};

class BridgeTest : public ::testing::Test {
protected:
  BridgeTest();
  // A port still open lets go before the log it writes to.
  ~BridgeTest() override { p.st().PortHandle.reset(); }
  void SetUp() override;
  void TearDown() override;

  // The entries that contain text.
  std::vector<std::string> LogWith(const std::string& text) const;
  // An entry without its time.
  static std::string What(const std::string& entry) { return entry.substr(entry.find(' ') + 1); }
  // The whole contents of a file in the working folder.
  static std::string FileBytes(const std::string& name);

  TestProgram p;
  TimeLine log{p.clock};
  FakeDesktop desk{log};
  LoggingUiHost ui{p.clock, log};
  LoggingOpener ports{log};
  LoggingComponents components{log};
  Context cx{p.st(), ui, p.clock, ports, p.menu, components};

private:
  std::filesystem::path previous_dir_;
  std::filesystem::path work_dir_;
};

}  // namespace owlet::testing
