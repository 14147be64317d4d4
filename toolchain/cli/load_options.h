#pragma once
// The command line of owlet-load.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace owlet::load::cli {

struct LoadOptions {
  std::string program;  // IMAGE or SOURCE
  std::string port;     // --port: a device, or a COM number as the debugger counts them
  std::vector<std::string> libraries;
  uint32_t par = 0;
  bool eeprom = false;
  bool run = false;
  bool stop = false;
  bool find = false;
  bool rts = false;
  bool help = false;
  bool version = false;
};

// Parses the arguments after the program name; on a bad command line
// returns nothing and sets error to a message for the user.
std::optional<LoadOptions> ParseLoadOptions(const std::vector<std::string>& args, std::string& error);

std::string LoadUsage();

// Exit statuses, as the usage lists them.
enum ExitStatus : int {
  kLoaded = 0,
  kProgramRefused = 1,  // the image or source cannot be read or built
  kBadCommandLine = 2,
  kNoChipFound = 3,     // the port, the reset, no answer, a failed handshake
  kImageRefused = 4,    // the chip refused the checksum
  kEepromFailed = 5,    // programming or verifying the EEPROM
  kChipStopped = 6,     // the chip stopped answering, the port went away
};

}  // namespace owlet::load::cli
