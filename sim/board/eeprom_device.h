#pragma once
// The board's EEPROM on the chip's pins: SCL on P28, SDA on P29, both with
// pull-ups (a pin no cog drives reads high unless the EEPROM pulls SDA low).

#include <cstdint>

#include "sim/board/eeprom.h"
#include "sim/chip/chip.h"

namespace owlet::sim {

inline constexpr int kEepromSclPin = 28;
inline constexpr int kEepromSdaPin = 29;

class EepromDevice : public PinDevice {
public:
  // Attached to the chip from construction to destruction.
  EepromDevice(Chip& chip, I2cEeprom& eeprom);
  ~EepromDevice() override;
  EepromDevice(const EepromDevice&) = delete;
  EepromDevice& operator=(const EepromDevice&) = delete;

  // Around a reset of the chip, whose clock starts again from 0.
  void BeforeReset();
  void AfterReset();

  uint32_t Watched() const override { return (1u << kEepromSclPin) | (1u << kEepromSdaPin); }
  void OnPins(uint64_t clock, uint32_t levels) override;
  uint64_t NextAct() const override { return eeprom_.NextChange().value_or(kNever); }
  void Act(Chip& chip, uint64_t clock) override;

private:
  void DriveSda(Chip& chip);

  Chip& chip_;
  I2cEeprom& eeprom_;
};

}  // namespace owlet::sim
