#pragma once
// The ROM booter's serial protocol, as its source (booter.src) reads the
// host. The booter times low pulses on P31 against a threshold that it
// takes from the host's first byte, $F9, whose two low pulses last one and
// two bit times: a pulse of one bit time is a 1, of two a 0. Then both
// sides prove themselves with 250 bits of an 8-bit LFSR seeded with "P":
// the host sends them, and the booter sends the next 250 and its version
// byte. The booter sends a bit only when the host clocks it with an $F9,
// and answers within that byte's frame: $FE for 0, $FF for 1. Then come the
// command, the count of longs, the longs (all least significant bit first),
// and the answers the booter sends when the host clocks them: the checksum
// of hub RAM, and for the EEPROM commands the programming and the verify.

#include <cstdint>
#include <vector>

namespace owlet::loader {

inline constexpr uint8_t kClockByte = 0xF9;  // calibrates, and clocks each bit the booter sends
inline constexpr uint8_t kAnswerZero = 0xFE;
inline constexpr uint8_t kAnswerOne = 0xFF;
inline constexpr int kHandshakeBits = 250;
inline constexpr int kVersionBits = 8;
inline constexpr int kFrameBits = 10;  // start bit, 8 data bits, stop bit

// What the host asks of the booter once it has the image.
enum class BooterCommand : uint32_t {
  kShutdown = 0,      // nothing: the booter stops the chip
  kLoadRun = 1,       // hub RAM, then run
  kProgramStop = 2,   // hub RAM, the EEPROM programmed and verified, then stop
  kProgramRun = 3,    // the same, then run
};

// The booter's LFSR: each bit is its low bit, then it shifts in the parity
// of the taps $B2.
class Lfsr {
public:
  bool Next();

private:
  uint8_t state_ = 'P';
};

// Bits as the booter times them, packed into the host's serial frames:
// each bit is a low pulse from a frame's start bit or from a data bit, one
// bit time for a 1 and two for a 0, followed by at least one bit time high
// (the stop bit counts), so a frame carries three to five bits. After the
// last bit of a long the line stays high one bit time longer, for the
// booter's work between longs (its hub write) at the slowest RCFAST.
class BitEncoder {
public:
  void Add(bool bit) { Pulse(bit, 1); }
  void AddLong(uint32_t value);
  // The frames so far; the frame being filled is closed first.
  std::vector<uint8_t> Take();

private:
  void Pulse(bool bit, int highAfter);
  void Close();

  std::vector<uint8_t> frames_;
  uint8_t frame_ = 0xFF;
  int slot_ = 0;  // the frame's next free bit time (0: the start bit)
};

}  // namespace owlet::loader
