// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/system/cosim/serial_input.h"

#include <algorithm>

#include "sim/board/uart_device.h"
#include "sim/chip/chip.h"

namespace owlet::cosim {

SerialInput::SerialInput(VerilogChip& chip, int64_t xinHz, uint32_t baud)
    : chip_(chip), xinHz_(xinHz), transmitter_(baud) {
  // Needs a chip already powered up, since ClockMode() reads its model; the idle level is then on
  // P31 before the first Step.
  Drive();
}

uint64_t SerialInput::ClockHz() const { return static_cast<uint64_t>(sim::ClockHzOf(chip_.ClockMode(), xinHz_)); }

void SerialInput::Send(std::span<const uint8_t> bytes, uint64_t clock) {
  transmitter_.Send(bytes, std::max(clock, chip_.Clock()));
}

void SerialInput::Drive() {
  // The rate is worked out anew on each call, so a clkset by the program counts from the next
  // Drive on.
  transmitter_.AdvanceTo(chip_.Clock(), ClockHz());
  constexpr uint32_t kLine = 1u << sim::kChipReceivePin;
  // Only bit 31 changes; the other external levels, such as an EEPROM's on P29, stay.
  const uint32_t levels = transmitter_.Level() ? chip_.External() | kLine : chip_.External() & ~kLine;
  if (levels != chip_.External()) chip_.SetExternalPins(levels);
}

}  // namespace owlet::cosim
