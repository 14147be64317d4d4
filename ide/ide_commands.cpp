#include "core/kernel_link.h"
#include "core/load_program.h"
#include "ide/board_upload.h"
#include "ide/ide_bridge.h"
#include "ide/key_press.h"
#include "ide/tool_windows.h"

namespace owlet {

void GetAsmCode(Context& cx, Desktop& desktop) {
  // Without an IDE there is no editor to copy: the open file is what the
  // user edits, so it is read again (an empty clipboard would empty the
  // listing).
  if (!FindIde(cx, desktop) && !cx.st.SourcePath.empty()) {
    if (!cx.st.PortOpen()) OpenPort(cx);
    LoadProgram(cx);
    return;
  }
  MinimiseToolWindows(cx);
  const bool saved = FetchSource(cx, desktop);  // restores them at its end
  if (cx.st.SourcePath.empty()) return;
  if (!cx.st.PortOpen()) OpenPort(cx);
  LoadProgram(cx);
  if (!saved) ReportUnsavedSource(cx);
}

void UploadCode(Context& cx, Desktop& desktop) {
  cx.st.IdeWindow = desktop.FindWindowByTitle("Propeller Tool");
  if (cx.st.IdeWindow == 0) cx.st.IdeWindow = FindWindowByTitlePart(desktop, "Propeller Tool -");
  if (!desktop.IsWindow(cx.st.IdeWindow)) {
    cx.st.IdeWindow = FindWindowByTitlePart(desktop, "BST -");
  }
  if (!desktop.IsWindow(cx.st.IdeWindow)) {
    UploadToBoard(cx);
    return;
  }

  // The IDE loads through the same port. The check mark keeps showing
  // "open": the port is taken back below.
  ClosePort(cx);
  MinimiseToolWindows(cx);
  desktop.SetForegroundWindow(cx.st.IdeWindow);
  cx.clock.SleepMs(200);
  PressKey(desktop, kVkF10);
  WaitForIdeLoad(cx, desktop);

  const bool saved = FetchSource(cx, desktop);
  if (!cx.st.PortOpen()) OpenPort(cx);
  // An empty SourcePath goes on as well: the load reports the missing file.
  LoadProgram(cx);
  if (!saved) ReportUnsavedSource(cx);
}

}  // namespace owlet
