/*
 * Passes the chosen path to the loader through SourcePath, which must be set before LoadProgram
 * since that call takes no path.
 */
#include "ide/open_source_file.h"

#include "core/kernel_link.h"
#include "core/load_program.h"

namespace owlet {

namespace {
constexpr const char* kSourceFilter =
    "Propeller(.spin)|*.spin|Source(.s;*.src;*.asm)|*.s;*.src;*.asm|All Files|*.*";
}  // namespace

void OpenSourceFile(Context& cx) {
  const std::string chosen = cx.ui.OpenFileDialog("Load Spin File", cx.st.SpinPath, kSourceFilter);
  // Cancelling forgets the previous source but leaves the port as it is and starts no load.
  if (chosen.empty()) {
    cx.st.SourcePath.clear();
    return;
  }
  LoadSourceFile(cx, chosen);
}

void LoadSourceFile(Context& cx, const std::string& path) {
  cx.st.SourcePath = path;
  if (!cx.st.PortOpen()) OpenPort(cx);
  LoadProgram(cx);
}

}  // namespace owlet
