// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chip's own Verilog (dig.v: eight cogs, hub, ROM, pins), built into a
// C++ model with Verilator, with the world around it that dig.v leaves out:
// the clocks, the reset and its reboot by clkset, the pads (a pin reads what
// the cogs drive, else its external level). See README.md for the clock
// convention.

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "tests/system/cosim/rom_image.h"

namespace owlet::cosim {

inline constexpr uint32_t kHubRamBytes = 0x8000;
inline constexpr int kCogs = 8;

class VerilogChip {
public:
  explicit VerilogChip(const RomImage& rom);
  ~VerilogChip();
  VerilogChip(const VerilogChip&) = delete;
  VerilogChip& operator=(const VerilogChip&) = delete;

  // Power-up: every register and cog RAM zero, hub RAM as given (the rest
  // zero), the ROM as given to the constructor, reset released: clock 0.
  void PowerUp(std::span<const uint8_t> hubRam);

  // One system clock: a rising edge of the cog clock with two of the PLL
  // clock, which runs at twice its rate.
  void Step();
  void Run(uint64_t clocks) {
    for (uint64_t k = 0; k < clocks; ++k) Step();
  }
  // Clocks since power-up, reset clocks included.
  uint64_t Clock() const { return clock_; }

  // The pads: what the cogs drive (outputs ORed, directions ORed) and the
  // level a pin has, which is the driven output where a cog drives the pin,
  // else the external level.
  uint32_t PinOut() const { return pinOut_; }
  uint32_t PinDir() const { return pinDir_; }
  uint32_t Pins() const { return (pinOut_ & pinDir_) | (external_ & ~pinDir_); }
  // The external levels from this clock on.
  void SetExternalPins(uint32_t levels);
  uint32_t External() const { return external_; }

  // Hub RAM (32 KB, byte 0 first) as the model holds it now, kept by
  // following the hub's writes.
  const std::array<uint8_t, kHubRamBytes>& HubRam() const { return hub_; }
  // A byte or long of hub memory read from the model's RAM and ROM.
  uint8_t HubByte(uint32_t address) const;
  uint32_t HubLong(uint32_t address) const;
  // Cog RAM as stored (the special registers' RAM halves).
  uint32_t CogRam(int cog, uint32_t address) const;
  // The cog's program counter: the address of the instruction it executes
  // next.
  uint32_t CogPc(int cog) const;
  // The cogs that run (bit n for cog n), as the hub enables them, and
  // those of them that have finished loading their program.
  uint8_t RunningCogs() const;
  uint8_t LoadedCogs() const;
  // The clock mode that clkset last set.
  uint8_t ClockMode() const;
  uint32_t Cnt() const;

private:
  struct Model;
  // A pulse on the reset line, between two clocks.
  void Reset();
  void FeedPins();
  // The long of hub RAM that the coming edge writes, or -1.
  int PendingWrite() const;

  std::array<uint8_t, kHubRamBytes> hub_{};
  std::unique_ptr<Model> model_;
  RomImage rom_;
  uint32_t external_ = 0;
  uint32_t pinOut_ = 0;
  uint32_t pinDir_ = 0;
  uint64_t clock_ = 0;
};

}  // namespace owlet::cosim
