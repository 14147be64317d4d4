/*
 * Turns the port argument into a device path: empty text takes the number from the settings file,
 * a port number goes through DevicePath, and other text is returned unchanged.
 */
#include "toolchain/cli/load_port.h"

#include <cctype>

#include "core/debug_state.h"
#include "core/posix/posix_serial_port.h"
#include "core/settings_path.h"
#include "settings/ini_text.h"
#include "text/whole_file.h"

namespace owlet::load::cli {

namespace {

// An unreadable file and a missing ComNr entry both fall back to DebugState's default.
int DebuggersComNr() {
  const DebugState defaults;
  std::string text;
  if (ReadWholeFile(SettingsPath(defaults), text) != FileRead::Ok) return defaults.ComNr;
  const ConfigGroup config = ReadConfigGroup(text);  // as the debugger reads it, a byte-order mark and all
  const std::string* value = FindValue(config.entries, "ComNr");
  return value ? IniNumber(*value) : defaults.ComNr;
}

// Four digits at most, so std::stoi in PortDevice can neither overflow nor throw.
bool AllDigits(const std::string& text) {
  if (text.empty() || text.size() > 4) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

std::string PortDevice(const std::string& given) {
  if (given.empty()) return PosixSerialPortOpener::DevicePath(DebuggersComNr());
  // "COM12" and "12" both give 12; "COM", "0" and "12345" fail the next test and come back as
  // given.
  const std::string number = given.rfind("COM", 0) == 0 ? given.substr(3) : given;
  if (AllDigits(number) && std::stoi(number) > 0) return PosixSerialPortOpener::DevicePath(std::stoi(number));
  return given;
}

}  // namespace owlet::load::cli
