#include <fstream>
#include <string>

#include "ide/ide_bridge.h"
#include "ide/key_press.h"
#include "ide/tool_windows.h"

namespace owlet {

namespace {

// The editor's text as it came, then one CR LF. A file that cannot be
// created, or not written to its end (a full disk), leaves SourcePath as it
// was, without a word: the user sees the old source again.
void WriteFetchedSource(Context& cx, const std::string& text) {
  const std::string path = cx.st.ProgramDir + std::string(kFetchedSourceName);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file.is_open()) return;
  file << text << "\r\n";
  file.close();
  if (!file) return;
  cx.st.SourcePath = path;
}

}  // namespace

void FetchSource(Context& cx, Desktop& desktop) {
  cx.st.IdeWindow = FindWindowByTitlePart(desktop, "Propeller Tool -");
  if (!desktop.IsWindow(cx.st.IdeWindow)) {
    cx.st.IdeWindow = FindWindowByTitlePart(desktop, "BST -");
  }
  // Without an IDE the fetch still goes on: the keys reach whatever window
  // has the keyboard, and the clipboard's text is taken as it is.
  if (!desktop.IsWindow(cx.st.IdeWindow)) {
    cx.ui.MessageBox("Error", "Propeller IDE not found");
    cx.st.IdeWindow = 0;
  }

  desktop.SetForegroundWindow(cx.st.IdeWindow);
  cx.clock.SleepMs(200);
  PressCtrlKey(desktop, kVkA);
  cx.clock.SleepMs(50);
  PressCtrlKey(desktop, kVkC);
  cx.clock.SleepMs(100);

  WriteFetchedSource(cx, desktop.ClipboardText());

  // Moving the cursor once drops the IDE's select-all highlight.
  cx.clock.SleepMs(60);
  PressKey(desktop, kVkRight);
  cx.clock.SleepMs(5);
  PressKey(desktop, kVkLeft);
  cx.clock.SleepMs(100);

  desktop.SetForegroundWindow(desktop.OwletMainWindow());
  cx.clock.SleepMs(200);
  RestoreToolWindows(cx);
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
