// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hub of hub.v: 32 KB of RAM, the 32 KB ROM, and the registers of its
// system operations (the cogs taken, the locks, the clock mode and the C
// result that every hub instruction returns). The cog rotation and the
// timing of an access are the chip's (flight.cpp); this is what an access
// does.

#include <array>
#include <cstdint>

#include "p8x32a/memory.h"
#include "sim/chip/rom/rom.h"

namespace owlet::sim {

inline constexpr uint32_t kHubRamSize = p8x32a::kHubRamBytes;
inline constexpr int kLockCount = 8;
inline constexpr int kCogCount = 8;

// The result of a system operation (COGINIT ... LOCKCLR) by hub.v's table.
struct SysResult {
  uint32_t q = 0;    // sys_q: the cog or lock number
  int start = -1;    // the cog that COGINIT (re)starts
  int stop = -1;     // the cog that COGSTOP stops
  uint32_t ptr = 0;  // for a start: PAR (long address) << 14 | code (long address)
};

// How the ROM stores a long that a cog's load is to read as `v` (the ROM's
// programs are kept so, and hub.v unscrambles them as a cog loads them).
uint32_t ScrambledForLoad(uint32_t v);

class Hub {
public:
  Hub();

  // What a cog's read gets: RAM below $8000, the ROM's longs above (raw,
  // not as a cog's load unscrambles them). Addresses wrap at 64 KB.
  uint8_t ReadByte(uint32_t address) const;
  uint16_t ReadWord(uint32_t address) const;
  uint32_t ReadLong(uint32_t address) const;
  // Writes reach RAM only, as on the chip.
  void WriteByte(uint32_t address, uint8_t value);
  void WriteWord(uint32_t address, uint16_t value);
  void WriteLong(uint32_t address, uint32_t value);
  void Clear() { ram_.fill(0); }
  const std::array<uint8_t, kHubRamSize>& Ram() const { return ram_; }

  // A long as a cog's load reads it: ROM data unscrambled as hub.v does.
  uint32_t LoadLong(uint32_t address) const;
  void PatchRom(uint32_t address, uint32_t value) { rom_[(address >> 2) & (kRomLongs - 1)] = value; }

  // A read or write of `size` bytes (1, 2, 4) at a cog's hub window: returns
  // what the hub puts on bus_q (for a write, the old data at the address).
  uint32_t Transfer(uint32_t size, bool write, uint32_t address, uint32_t data);
  // A system operation: `op` is S[2:0], `d` the destination value, `cog`
  // the cog asking.
  SysResult System(uint32_t op, uint32_t d, int cog);
  // sys_c: what every hub instruction returns as C.
  bool SysC() const { return sysC_; }

  // nres: cog 0 taken, no lock taken, cfg 0 (the locks' states and the C
  // result stay).
  void Reset();
  uint8_t Cfg() const { return cfg_; }
  void SetCfg(uint8_t cfg) { cfg_ = cfg; }
  uint8_t CogsTaken() const { return cogE_; }
  void SetCogsTaken(uint8_t cogs) { cogE_ = cogs; }

private:
  std::array<uint8_t, kHubRamSize> ram_{};
  std::array<uint32_t, kRomLongs> rom_;
  uint8_t cogE_ = 1;
  uint8_t lockE_ = 0;
  uint8_t lockState_ = 0;  // no reset in hub.v; 0 at power-up here
  uint8_t cfg_ = 0;
  bool sysC_ = false;
};

}  // namespace owlet::sim
