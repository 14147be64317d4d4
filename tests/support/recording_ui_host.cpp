/*
 * Replaces the windows by plain records that a test can read after, or set before, the program
 * runs. Requests change public members and return at once; dialogs take their answer from the
 * front of a queue, and PumpEvents is where time passes and a Stop can come in. The timer is just
 * a stored interval and calls nothing by itself.
 */
#include "tests/support/recording_ui_host.h"

#include <utility>

namespace owlet::testing {

RecordingUiHost::RecordingUiHost(Clock& clock) : clock_(clock) {
  // Main is open from the start without OpenWindow, so its opened count stays 0.
  windows[WindowId::Main].open = true;
}

// field indexes arrays of two, so it must be 0 or 1. The history keeps repeated texts as well, in
// order.
void RecordingUiHost::SetStatusText(int field, const std::string& text) {
  status[field] = text;
  statusHistory[field].push_back(text);
}

void RecordingUiHost::MessageBox(const std::string& title, const std::string& text) {
  messageBoxes.emplace_back(title, text);
}

std::string RecordingUiHost::InputDialog(const std::string& title, const std::string& prompt,
                                         const std::string& preset) {
  // The question is noted before the queue is looked at, so a dialog that counts as cancelled is
  // still on record. Each dialog uses up one answer.
  dialogs.push_back({title, prompt, preset});
  if (inputAnswers.empty()) return {};
  std::string answer = inputAnswers.front();
  inputAnswers.pop_front();
  return answer;
}

std::string RecordingUiHost::OpenFileDialog(const std::string& title, const std::string& startDir,
                                            const std::string& filter) {
  dialogs.push_back({title, startDir, filter});
  if (fileAnswers.empty()) return {};
  std::string answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

// Looking up a window not seen before adds a closed record to the map, so an entry there does not
// mean the window was ever opened.
bool RecordingUiHost::IsOpen(WindowId window) { return windows[window].open; }

void RecordingUiHost::OpenWindow(WindowId window) {
  WindowRecord& w = windows[window];
  // Opening starts from a fresh record, even when the window is already open: title, geometry and
  // flags are lost, and only the count carries over. Open, close and open again gives opened == 2.
  const int opened_before = w.opened;
  w = WindowRecord{};
  w.open = true;
  w.opened = opened_before + 1;
}

void RecordingUiHost::CloseWindow(WindowId window) {
  // The rest of the record stays, so a test can still read the title or geometry after closing. No
  // window is active afterwards if this one was.
  windows[window].open = false;
  if (active == window) active.reset();
}

void RecordingUiHost::Minimise(WindowId window) { windows[window].minimised = true; }
void RecordingUiHost::Restore(WindowId window) { windows[window].minimised = false; }
void RecordingUiHost::SetTopmost(WindowId window, bool topmost) { windows[window].topmost = topmost; }

void RecordingUiHost::SetGeometry(WindowId window, const Geometry& geometry) {
  windows[window].geometry = geometry;
}

Geometry RecordingUiHost::GetGeometry(WindowId window) { return windows[window].geometry; }

void RecordingUiHost::SetTitle(WindowId window, const std::string& title) {
  windows[window].title = title;
}

std::optional<WindowId> RecordingUiHost::ActiveWindow() { return active; }
void RecordingUiHost::Activate(WindowId window) { active = window; }
void RecordingUiHost::SetListingFont(const Font& font) { listingFont = font; }
void RecordingUiHost::PlaceListing(int x, int y, int width, int height) {
  listingPlace = {x, y, width, height};
}
void RecordingUiHost::EnsureRowVisible(int row) { visibleRequests.push_back(row); }
void RecordingUiHost::ModelChanged(ModelId model) { ++modelChanges[model]; }
void RecordingUiHost::Watch(ChangeSignal& changed, ModelId model) {
  // The callback holds this, so the host must exist whenever the signal announces a change;
  // TestProgram declares ui before menu, which destroys the menu first.
  changed.Watch([this, model] { ModelChanged(model); });
}
void RecordingUiHost::StartTimer(int ms) { timerMs = ms; }
void RecordingUiHost::StopTimer() { timerMs = 0; }

bool RecordingUiHost::PumpEvents(int count) {
  pumps.push_back(count);
  // Each count sleeps 10 ms on the given clock, so PumpEvents(5) takes 50 ms of its time.
  for (int i = 0; i < count; ++i) clock_.SleepMs(10);
  // The flag is cleared as it is returned, so one Stop is reported by one pump only, even a pump
  // with count 0.
  return std::exchange(stopInNextPump, false);
}

void RecordingUiHost::OpenWithDesktop(const std::string& pathOrUrl) { opened.push_back(pathOrUrl); }

}  // namespace owlet::testing
