#include <string>

#include "text/whole_file.h"
#include "ide/ide_bridge.h"
#include "ide/key_press.h"
#include "ide/tool_windows.h"

namespace owlet {

namespace {

// The editor's text as it came, then one CR LF. It replaces the old file
// only once it is written whole: a file that cannot be made, or not written
// to its end (a full disk), leaves the old file and SourcePath as they were.
bool WriteFetchedSource(Context& cx, const std::string& text) {
  const std::string path = cx.st.ProgramDir + std::string(kFetchedSourceName);
  if (!ReplaceWholeFile(path, text + "\r\n")) {
    ReportUnsavedSource(cx);
    return false;
  }
  cx.st.SourcePath = path;
  return true;
}

}  // namespace

void ReportUnsavedSource(Context& cx) {
  cx.ui.SetStatusText(1, std::string(kFetchedSourceName) + " could not be saved");
}

bool FindIde(Context& cx, Desktop& desktop) {
  cx.st.IdeWindow = FindWindowByTitlePart(desktop, "Propeller Tool -");
  if (!desktop.IsWindow(cx.st.IdeWindow)) {
    cx.st.IdeWindow = FindWindowByTitlePart(desktop, "BST -");
  }
  return desktop.IsWindow(cx.st.IdeWindow);
}

bool FetchSource(Context& cx, Desktop& desktop) {
  // Without an IDE the fetch still goes on: the keys reach whatever window
  // has the keyboard, and the clipboard's text is taken as it is.
  if (!FindIde(cx, desktop)) {
    cx.ui.MessageBox("Error", "Propeller IDE not found");
    cx.st.IdeWindow = 0;
  }

  desktop.SetForegroundWindow(cx.st.IdeWindow);
  cx.clock.SleepMs(200);
  PressCtrlKey(desktop, kVkA);
  cx.clock.SleepMs(50);
  PressCtrlKey(desktop, kVkC);
  cx.clock.SleepMs(100);

  const bool saved = WriteFetchedSource(cx, desktop.ClipboardText());

  // Moving the cursor once drops the IDE's select-all highlight.
  cx.clock.SleepMs(60);
  PressKey(desktop, kVkRight);
  cx.clock.SleepMs(5);
  PressKey(desktop, kVkLeft);
  cx.clock.SleepMs(100);

  desktop.SetForegroundWindow(desktop.OwletMainWindow());
  cx.clock.SleepMs(200);
  RestoreToolWindows(cx);
  return saved;
}

void WaitForIdeLoad(Context& cx, Desktop& desktop) {
  cx.clock.SleepMs(180);
  // The IDE shows its progress in a window of its own: a change of the
  // foreground window is the only sign of its work that OWLET can see.
  const uint64_t before = desktop.GetForegroundWindow();
  for (int i = 0; i < 200; ++i) {
    cx.clock.SleepMs(80);
    if (desktop.GetForegroundWindow() != before) break;
  }
  cx.clock.SleepMs(300);
}

}  // namespace owlet
