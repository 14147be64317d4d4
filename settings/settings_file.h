#pragma once
// The settings file "OWLET.ini": read once at start-up, written only by the
// SaveSettings command. Neither reports anything: a file that cannot be read
// or written simply leaves things as they were.

#include <string>

#include "core/context.h"

namespace owlet {

// Sets ComNr, BinPath, SpinPath, AutoDis, the saved geometry (WinLeft ..
// PinTop) and WinMode from the file's "Config" group, each absent key to its
// default. Values are stored as read; start-up applies them. A file that
// cannot be opened changes nothing.
void ReadSettings(Context& cx, const std::string& path);

// Writes the current settings, taking the geometry from the open windows and
// the Auto Mode and "Viewers always on Top" switches from their check marks.
void WriteSettings(Context& cx, const std::string& path);

}  // namespace owlet
