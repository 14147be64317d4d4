/*
 * Puts an EEPROM model on the chip's two bus pins: OnPins hands it the levels of SCL and SDA, and
 * Act brings it up to a clock and drives its SDA back out.
 */
#include "sim/board/eeprom_device.h"

namespace owlet::sim {

namespace {
bool Level(uint32_t levels, int pin) { return (levels >> pin) & 1; }
}  // namespace

EepromDevice::EepromDevice(Chip& chip, I2cEeprom& eeprom) : chip_(chip), eeprom_(eeprom) {
  DriveSda(chip);
  chip.Attach(this);
}

EepromDevice::~EepromDevice() { chip_.Detach(this); }

// Must run while Clock() still holds the old count, since the reset sets it to 0.
void EepromDevice::BeforeReset() { eeprom_.Rebase(chip_.Clock()); }

// The reset floats every pin: the EEPROM sees the bus as the pull-ups
// leave it.
void EepromDevice::AfterReset() {
  OnPins(0, chip_.Pins());
  DriveSda(chip_);
  chip_.Reschedule();
}

void EepromDevice::OnPins(uint64_t clock, uint32_t levels) {
  eeprom_.Observe(clock, Level(levels, kEepromSclPin), Level(levels, kEepromSdaPin),
                  static_cast<uint64_t>(chip_.ClockHz()));
}

void EepromDevice::Act(Chip& chip, uint64_t clock) {
  eeprom_.AdvanceTo(clock);
  DriveSda(chip);
}

void EepromDevice::DriveSda(Chip& chip) {
  // The mask holds SDA alone, so the other pins keep their external levels.
  chip.SetExternal(1u << kEepromSdaPin, eeprom_.Sda() ? 1u << kEepromSdaPin : 0);
}

}  // namespace owlet::sim
