// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program as the co-simulation runs it: what goes into the ROM in the
// booter's place and into hub RAM, and how long it runs.

#include <cstdint>
#include <string>
#include <vector>

namespace owlet::cosim {

// Bytes the PC sends into P31 from a clock on.
struct SerialSend {
  uint64_t clock = 0;
  std::vector<uint8_t> bytes;
};

struct CosimProgram {
  std::string name;
  std::vector<uint32_t> cog0;       // cog 0's program, in the booter's place
  std::vector<uint8_t> hub;         // hub RAM from $0000 (the rest zero)
  uint32_t external = 0;            // the levels of the pins no cog drives
  uint64_t clocks = 0;              // how long both run
  uint64_t serialClockHz = 0;       // when > 0, P30 is read as a serial line at
                                    // 115200 baud, the chip running at this rate
  int64_t lineXinHz = 0;            // when > 0, P31 is the PC's serial line into
                                    // both chips (ChipPair), with this crystal
  std::vector<SerialSend> lineBytes;  // what the PC sends on it
  bool romBooter = false;           // cog 0 runs the ROM's own booter (cog0 is not
                                    // used), with the board's EEPROM on P28/P29 of
                                    // both chips (lineXinHz is the board's crystal)
  std::vector<uint8_t> eeprom;      // the EEPROM's content (blank: every byte $FF)
};

}  // namespace owlet::cosim
