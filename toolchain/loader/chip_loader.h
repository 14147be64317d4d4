#pragma once
// Loading a program into a Propeller through its ROM booter over a serial
// port: the reset pulse on DTR (or RTS), the booter's handshake, the image,
// and its answers. The port is left open, so a debugger can go on talking
// to the loaded program on the same line without a second reset.
//
// Every answer is awaited with a time limit beyond the line's own time that
// a USB adapter with a latency of 16 ms and more keeps easily. While the
// booter works (its checksum of hub RAM, the EEPROM), the host keeps the
// line busy with the $F9 bytes that clock its answer, a few milliseconds
// ahead, and stops at the answer.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "core/serial_port.h"

namespace owlet::loader {

enum class LoadAction {
  kFind,         // find the chip and read its version; nothing is loaded
  kRam,          // hub RAM, then run
  kEepromRun,    // hub RAM and the EEPROM, then run
  kEepromStop,   // hub RAM and the EEPROM, then stop the chip
};

struct LoadRequest {
  LoadAction action = LoadAction::kRam;
  std::span<const uint8_t> image;  // a .binary or .eeprom image (not for kFind)
  ModemLine resetLine = ModemLine::kDtr;
  uint32_t baud = 115200;
};

enum class LoadFailure {
  kNone,
  kImage,          // the image cannot be sent (empty, larger than hub RAM)
  kPort,           // the port cannot pulse the reset line, or takes no more data
  kNoChip,         // nothing answered after the reset
  kHandshake,      // something answered, but not the booter
  kStopped,        // the chip stopped answering
  kChecksum,       // the booter refused the image's checksum
  kEepromProgram,  // the EEPROM did not take the program
  kEepromVerify,   // the EEPROM does not hold what was programmed
};

struct LoadResult {
  LoadFailure failure = LoadFailure::kNone;
  int version = 0;      // the booter's version byte, once it answered
  std::string message;  // what went wrong, for the user
};

// How far a load has come: the step ("loading", "programming the EEPROM",
// ...), and the bytes of it on the line so far and in all (0 when a step is
// not counted in bytes).
struct LoadProgress {
  std::string_view step;
  size_t done = 0;
  size_t total = 0;
};
using ProgressListener = std::function<void(const LoadProgress&)>;

LoadResult LoadChip(SerialPort& port, Clock& clock, const LoadRequest& request,
                    const ProgressListener& progress = nullptr);

// The bytes a load sends the booter up to its first answer: the
// calibration, the handshake with the clocks for the booter's, the command
// and the image; and their line time in microseconds.
std::vector<uint8_t> BooterBytes(const LoadRequest& request);
int64_t LineTimeUs(const LoadRequest& request);
// About how long the whole load takes: the reset, the line's time and the
// booter's own work at RCFAST's nominal 12 MHz (for a progress line: whether
// the load takes more than a second).
int64_t LoadTimeUs(const LoadRequest& request);

}  // namespace owlet::loader
