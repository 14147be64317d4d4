#pragma once
// "Open SourceFile": the user picks a source file, which is then loaded.

#include "core/context.h"

namespace owlet {

// The open-file dialog "Load Spin File" in SpinPath; SourcePath becomes the
// chosen path, or empty when the dialog was cancelled. A chosen file is
// loaded, with the port opened first when it is closed.
void OpenSourceFile(Context& cx);

}  // namespace owlet
