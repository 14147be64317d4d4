// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The virtual Propeller's whole chip (sim/chip/chip.h) set up and driven as
// the co-simulation drives the Verilog model: the same booter replacement and
// hub RAM, the same external levels, the reboot of clkset, and a record of
// every change of the pins.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "sim/chip/chip.h"
#include "tests/system/cosim/pin_change.h"
#include "tests/system/cosim/rom_image.h"
#include "tests/system/cosim/verilog_chip.h"

namespace owlet::cosim {

class SimChip {
public:
  // The booter's area of `rom` ($F800-$FFFF) replaces the virtual chip's; the rest
  // of the ROM is the virtual chip's own.
  explicit SimChip(const RomImage& rom);
  ~SimChip();
  SimChip(const SimChip&) = delete;
  SimChip& operator=(const SimChip&) = delete;

  void PowerUp(std::span<const uint8_t> hubRam);
  // Runs to `clock`, counted from power-up across reboots.
  void RunUntil(uint64_t clock);
  uint64_t Clock() const;

  uint32_t PinOut() const { return chip_->PinOutputs(); }
  uint32_t PinDir() const { return chip_->PinDirections(); }
  uint32_t Pins() const { return chip_->Pins(); }
  void SetExternalPins(uint32_t levels);

  const std::array<uint8_t, kHubRamBytes>& HubRam() const { return chip_->HubRef().Ram(); }
  uint32_t HubLong(uint32_t address) const { return chip_->HubRef().ReadLong(address); }
  uint32_t CogRam(int cog, uint32_t address) const { return chip_->CogAt(cog).Ram()[address & 0x1FF]; }
  uint8_t ClockMode() const { return chip_->Cfg(); }

  // Every change of the pins' levels since power-up, in order.
  const std::vector<PinChange>& PinChanges() const;

  // The virtual chip itself, for a device on its pins or its crystal; a new one
  // comes with every PowerUp.
  sim::Chip& Chip() { return *chip_; }

private:
  class Recorder;

  std::vector<uint32_t> booterArea_;
  uint32_t external_ = 0;
  std::unique_ptr<sim::Chip> chip_;
  std::unique_ptr<Recorder> recorder_;
  uint64_t rebootedAt_ = 0;  // the clock of the last reboot
};

}  // namespace owlet::cosim
