#pragma once
// "Open SourceFile": the user picks a source file, which is then loaded.

#include <string>

#include "core/context.h"

namespace owlet {

// The open-file dialog "Load Spin File" in SpinPath; SourcePath becomes the
// chosen path, or empty when the dialog was cancelled. A chosen file is
// loaded as LoadSourceFile does.
void OpenSourceFile(Context& cx);

// SourcePath becomes path, which is loaded, with the port opened first when
// it is closed. `owlet FILE` opens its file so at start.
void LoadSourceFile(Context& cx, const std::string& path);

}  // namespace owlet
