#pragma once
// Where the settings file lives: "OWLET.ini" in ProgramDir. Start-up reads
// it there and the SaveSettings command writes it there.

#include <string>

#include "core/debug_state.h"

namespace owlet {

inline std::string SettingsPath(const DebugState& st) { return st.ProgramDir + "OWLET.ini"; }

}  // namespace owlet
