#pragma once
// A window host for tests: it records what the program asks of the windows
// and answers the dialogs from queues the test fills.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/change_signal.h"
#include "core/clock.h"
#include "core/ui_host.h"

namespace owlet::testing {

struct WindowRecord {
  bool open = false;
  bool minimised = false;
  bool topmost = false;
  Geometry geometry{};
  std::string title;
  int opened = 0;  // how many times OpenWindow created it
};

class RecordingUiHost : public UiHost {
public:
  explicit RecordingUiHost(Clock& clock);

  void BuildMainWindow() override { ++mainWindowBuilt; }
  void ShowMainWindow() override { mainWindowShown = true; }
  void RegisterShortcuts() override { shortcutsRegistered = true; }
  void SetStatusText(int field, const std::string& text) override;
  void MessageBox(const std::string& title, const std::string& text) override;
  std::string InputDialog(const std::string& title, const std::string& prompt,
                          const std::string& preset) override;
  std::string OpenFileDialog(const std::string& title, const std::string& startDir,
                             const std::string& filter) override;
  bool IsOpen(WindowId window) override;
  void OpenWindow(WindowId window) override;
  void CloseWindow(WindowId window) override;
  void Minimise(WindowId window) override;
  void Restore(WindowId window) override;
  void SetTopmost(WindowId window, bool topmost) override;
  void SetGeometry(WindowId window, const Geometry& geometry) override;
  Geometry GetGeometry(WindowId window) override;
  void SetTitle(WindowId window, const std::string& title) override;
  std::optional<WindowId> ActiveWindow() override;
  void Activate(WindowId window) override;
  void SetListingFont(const Font& font) override;
  void PlaceListing(int x, int y, int width, int height) override;
  void EnsureRowVisible(int row) override;
  // Counts the changes a watched model announces.
  void ModelChanged(ModelId model);
  void Watch(ChangeSignal& changed, ModelId model);
  void StartTimer(int ms) override;
  void StopTimer() override;
  bool PumpEvents(int count) override;
  void OpenWithDesktop(const std::string& pathOrUrl) override;

  // What was shown.
  int mainWindowBuilt = 0;
  bool mainWindowShown = false;
  bool shortcutsRegistered = false;
  Geometry listingPlace{};  // Left, Top, Width, Height of the listing in the client area
  std::string status[2];
  std::vector<std::string> statusHistory[2];
  std::vector<std::pair<std::string, std::string>> messageBoxes;  // title, text
  std::map<WindowId, WindowRecord> windows;
  std::optional<WindowId> active = WindowId::Main;
  Font listingFont;
  std::vector<int> visibleRequests;  // EnsureRowVisible rows
  std::map<ModelId, int> modelChanges;
  int timerMs = 0;  // 0: stopped
  std::vector<int> pumps;  // PumpEvents counts
  bool stopInNextPump = false;  // the user chooses Stop during the next PumpEvents
  std::vector<std::string> opened;  // OpenWithDesktop arguments

  // Dialog answers; an empty queue answers as a cancelled dialog.
  std::deque<std::string> inputAnswers;
  std::deque<std::string> fileAnswers;
  // The dialogs as asked: title, prompt or start folder, preset or filter.
  std::vector<std::vector<std::string>> dialogs;

private:
  Clock& clock_;
};

}  // namespace owlet::testing
