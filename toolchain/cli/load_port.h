#pragma once
// Which serial device owlet-load opens: the one given, or the debugger's.

#include <string>

namespace owlet::load::cli {

// DEV itself; a number N (or "COMN") as the debugger opens COM port N; with
// nothing given, the debugger's own COM port, ComNr of the settings file in
// the current folder.
std::string PortDevice(const std::string& given);

}  // namespace owlet::load::cli
