// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/system/cosim/verilog_eeprom.h"

#include "sim/board/eeprom_device.h"
#include "sim/chip/chip.h"

namespace owlet::cosim {

namespace {
constexpr uint32_t kScl = 1u << sim::kEepromSclPin;
constexpr uint32_t kSda = 1u << sim::kEepromSdaPin;
}  // namespace

VerilogEeprom::VerilogEeprom(VerilogChip& chip, int64_t xinHz, std::span<const uint8_t> content)
    : chip_(chip), xinHz_(xinHz), seen_(chip.Pins()) {
  eeprom_.Fill(content);
  // SDA starts released, which reads high as with a pull-up, as long as no cog drives P29.
  chip_.SetExternalPins(chip_.External() | kSda);
}

void VerilogEeprom::Drive() {
  eeprom_.AdvanceTo(chip_.Clock());
  const uint32_t levels = eeprom_.Sda() ? chip_.External() | kSda : chip_.External() & ~kSda;
  if (levels != chip_.External()) chip_.SetExternalPins(levels);
  // Read after the EEPROM's level is set, so the bus it observes includes its own output; where a
  // cog drives P29, the cog's level wins.
  const uint32_t pins = chip_.Pins();
  // Changes on other pins are masked out: with SCL going from low to high, the XOR leaves bit 28
  // set and the EEPROM is told.
  if (((pins ^ seen_) & (kScl | kSda)) != 0) {
    const auto hz = static_cast<uint64_t>(sim::ClockHzOf(chip_.ClockMode(), xinHz_));
    eeprom_.Observe(chip_.Clock(), (pins & kScl) != 0, (pins & kSda) != 0, hz);
  }
  seen_ = pins;
}

}  // namespace owlet::cosim
