#include <string>

#include "core/kernel_link.h"
#include "core/load_program.h"
#include "ide/ide_bridge.h"
#include "ide/tool_windows.h"
#include "text/text_ops.h"

namespace owlet {

namespace {

// Whether the source came from the IDE: only the file-name part counts, with
// the quotes a path may carry removed.
bool SourceIsFetched(const std::string& path) {
  std::string name = FilePart(path);
  if (!name.empty() && name.front() == '"') name.erase(0, 1);
  if (!name.empty() && name.back() == '"') name.pop_back();
  return name == kFetchedSourceName;
}

}  // namespace

void MainRestored(Context& cx, Desktop& desktop) {
  // Back from the IDE in Auto Mode: take the port back, fetch the source
  // again when it came from the IDE, and read the chip anew.
  if (cx.menu.Checked(MenuId::AutoMode)) {
    OpenPort(cx);
    const bool saved = !SourceIsFetched(cx.st.SourcePath) || FetchSource(cx, desktop);
    if (!cx.st.SourcePath.empty()) LoadProgram(cx);
    if (!saved) ReportUnsavedSource(cx);
  }
  RestoreToolWindows(cx);
}

}  // namespace owlet
