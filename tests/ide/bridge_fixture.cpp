/*
 * The fakes here write to one shared TimeLine, and those built on a recording class also call that
 * base, so log and recorded state go together. The opener wraps the port it gets, so that the
 * port's closing shows in the log too. The fixture answers kernel requests on the line and moves
 * the process into a temporary folder from SetUp to TearDown, where relative file names then land.
 */
#include "tests/ide/bridge_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "text/number_text.h"

namespace owlet::testing {

namespace {

// Writes "port closed" when the program lets go of the port.
class LoggedPort : public SerialPort {
public:
  // The log is held by reference and written to from the destructor, so it must outlive the port.
  LoggedPort(std::unique_ptr<SerialPort> port, TimeLine& log) : port_(std::move(port)), log_(log) {
    log_.Add("port open");
  }
  ~LoggedPort() override { log_.Add("port closed"); }
  int BytesAvailable() override { return port_->BytesAvailable(); }
  int Read(uint8_t* buffer, int n) override { return port_->Read(buffer, n); }
  int Write(const uint8_t* data, int n) override { return port_->Write(data, n); }

private:
  std::unique_ptr<SerialPort> port_;
  TimeLine& log_;
};

}  // namespace

// Times are whole milliseconds, rounded down: 1999 us reads as 1. The callback runs before Add
// returns, so it sees the program's state at that very step; adding an entry from inside it would
// call it again.
void TimeLine::Add(const std::string& what) {
  entries.push_back(std::to_string(clock_.NowUs() / 1000) + " " + what);
  if (onEntry) onEntry(entries.back());
}

std::vector<uint64_t> FakeDesktop::TopLevelWindows() {
  std::vector<uint64_t> ids;
  for (const FakeWindow& w : windows) ids.push_back(w.id);
  return ids;
}

std::string FakeDesktop::WindowTitle(uint64_t window) {
  for (const FakeWindow& w : windows) {
    if (w.id == window) return w.title;
  }
  return {};
}

bool FakeDesktop::IsWindow(uint64_t window) {
  return std::any_of(windows.begin(), windows.end(),
                     [&](const FakeWindow& w) { return w.id == window; });
}

void FakeDesktop::SetForegroundWindow(uint64_t window) {
  // The request is logged even for a window that is not listed, but only a listed one becomes the
  // foreground.
  log_.Add("SetForeground " + std::to_string(window));
  if (IsWindow(window)) foreground = window;
}

uint64_t FakeDesktop::GetForegroundWindow() {
  log_.Add("GetForeground");
  return foreground;
}

void FakeDesktop::KeyDown(uint8_t vk) { log_.Add("KeyDown " + Hex(vk, 2)); }
void FakeDesktop::KeyUp(uint8_t vk) { log_.Add("KeyUp " + Hex(vk, 2)); }

std::string FakeDesktop::ClipboardText() {
  log_.Add("ClipboardText");
  return clipboard;
}

void LoggingUiHost::MessageBox(const std::string& title, const std::string& text) {
  // The box's first line: the line after it says what was tried.
  log_.Add("MessageBox " + title + " / " + text.substr(0, text.find('\n')));
  RecordingUiHost::MessageBox(title, text);
}

void LoggingUiHost::Minimise(WindowId window) {
  log_.Add("Minimise " + WindowName(window));
  RecordingUiHost::Minimise(window);
}

void LoggingUiHost::Restore(WindowId window) {
  log_.Add("Restore " + WindowName(window));
  RecordingUiHost::Restore(window);
}

std::unique_ptr<SerialPort> LoggingOpener::Open(int comNr) {
  std::unique_ptr<SerialPort> port = ScriptedOpener::Open(comNr);
  // A failed open leaves no entry, and the caller gets the null.
  if (!port) return port;
  return std::make_unique<LoggedPort>(std::move(port), log_);
}

void LoggingComponents::ScanSource(const std::string& path, const std::string& ideTitle) {
  log_.Add("ScanSource " + path);
  RecordingComponents::ScanSource(path, ideTitle);
}

BridgeTest::BridgeTest() {
  ports.device = &p.line;
  // A kernel that answers the load's cog dump and info request, so a load
  // shows nothing but what the bridge did.
  p.line.onWrite = [this](const std::vector<uint8_t>& w) {
    // Only four-byte requests are answered, the command letter carrying its top bit: 'd' arrives
    // as 0xE4, 'i' as 0xE9.
    if (w.size() != 4 || w[0] != 0x05) return;
    if (w[1] == ('d' | 0x80)) p.line.Feed(std::vector<uint8_t>(2048, 0x11), 1000);
    if (w[1] == ('i' | 0x80)) p.line.Feed({0x00, 0x01, 0x00, 0x00}, 1000);
  };
}

void BridgeTest::SetUp() {
  previous_dir_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "owlet-ide-XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern then holds the folder's real name.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  work_dir_ = pattern;
  std::filesystem::current_path(work_dir_);
}

void BridgeTest::TearDown() {
  // The process leaves the folder before it is deleted; the error code keeps a failed deletion
  // from throwing.
  std::filesystem::current_path(previous_dir_);
  std::error_code ec;
  std::filesystem::remove_all(work_dir_, ec);
}

std::vector<std::string> BridgeTest::LogWith(const std::string& text) const {
  std::vector<std::string> out;
  std::copy_if(log.entries.begin(), log.entries.end(), std::back_inserter(out),
               [&](const std::string& e) { return e.find(text) != std::string::npos; });
  return out;
}

// Binary mode keeps "\r\n" as written. A file that cannot be opened gives the same empty string as
// an empty file.
std::string BridgeTest::FileBytes(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

}  // namespace owlet::testing
