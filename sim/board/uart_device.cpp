/*
 * Couples a transmitter and a receiver to the chip's serial pins. NextAct gives the clock of the
 * transmitter's next level change, and Act applies it and drives P31; levels on P30 reach the
 * receiver through OnPins. Queuing bytes can move NextAct, so Reschedule follows.
 */
#include "sim/board/uart_device.h"

#include <algorithm>

namespace owlet::sim {

namespace {
bool Level(uint32_t levels, int pin) { return (levels >> pin) & 1; }
}  // namespace

UartDevice::UartDevice(Chip& chip, uint32_t baud) : chip_(chip), transmitter_(baud), receiver_(baud) {
  DriveInput(chip);
  receiver_.Restart(Level(chip.Pins(), kChipTransmitPin));
  chip.Attach(this);
}

UartDevice::~UartDevice() { chip_.Detach(this); }

void UartDevice::Send(std::span<const uint8_t> bytes, uint64_t fromClock) {
  transmitter_.Send(bytes, std::max(fromClock, chip_.Clock()));
  chip_.Reschedule();
}

void UartDevice::Stream(UartTransmitter::Source source) {
  transmitter_.Stream(std::move(source), chip_.Clock());
  chip_.Reschedule();
}

int UartDevice::Available() {
  // A byte ending in high bits brings no further pin change, so the clock alone has to finish it.
  receiver_.AdvanceTo(chip_.Clock());
  return receiver_.Available();
}

int UartDevice::Take(uint8_t* buffer, int n) {
  receiver_.AdvanceTo(chip_.Clock());
  return receiver_.Take(buffer, n);
}

void UartDevice::BeforeReset() { receiver_.AdvanceTo(chip_.Clock()); }

// The frame's remaining bits are sampled at P30's last level; if that is low, so is the stop bit,
// and the byte is dropped.
void UartDevice::ClockStopped() { receiver_.AdvanceTo(kNever); }

void UartDevice::AfterReset() {
  // Sets the level high before DriveInput puts it on P31.
  transmitter_.Restart();
  receiver_.Restart(Level(chip_.Pins(), kChipTransmitPin));
  DriveInput(chip_);
  chip_.Reschedule();
}

void UartDevice::OnPins(uint64_t clock, uint32_t levels) {
  receiver_.Observe(clock, Level(levels, kChipTransmitPin), ClockHz());
}

uint64_t UartDevice::NextAct() const { return transmitter_.NextChange(ClockHz()).value_or(kNever); }

void UartDevice::Act(Chip& chip, uint64_t clock) {
  transmitter_.AdvanceTo(clock, ClockHz());
  DriveInput(chip);
}

void UartDevice::DriveInput(Chip& chip) {
  chip.SetExternal(1u << kChipReceivePin, transmitter_.Level() ? 1u << kChipReceivePin : 0);
}

}  // namespace owlet::sim
