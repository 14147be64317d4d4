#pragma once
// The PC's serial port wired to the chip as on a Propeller board: the PC
// transmits into P31 and receives from P30. A device on the chip's pins,
// timed in the chip's clocks at the line's baud rate.

#include <cstdint>
#include <span>

#include "sim/board/uart.h"
#include "sim/chip/chip.h"

namespace owlet::sim {

inline constexpr int kChipReceivePin = 31;   // P31: from the PC into the chip
inline constexpr int kChipTransmitPin = 30;  // P30: from the chip to the PC

class UartDevice : public PinDevice {
public:
  // Attached to the chip from construction to destruction; the line into
  // the chip idles high.
  UartDevice(Chip& chip, uint32_t baud);
  ~UartDevice() override;
  UartDevice(const UartDevice&) = delete;
  UartDevice& operator=(const UartDevice&) = delete;

  // Bytes from the PC: they go onto P31 from the chip's current clock on,
  // or from a later clock, one after another.
  void Send(std::span<const uint8_t> bytes) { Send(bytes, chip_.Clock()); }
  void Send(std::span<const uint8_t> bytes, uint64_t fromClock);
  // The bytes sent that have not gone onto P31 yet.
  size_t Queued() const { return transmitter_.Queued(); }
  // Bytes from a source, onto P31 as the line takes them
  // (UartTransmitter::Stream).
  void Stream(UartTransmitter::Source source);
  // The bytes the chip has sent on P30 by its current clock.
  int Available();
  int Take(uint8_t* buffer, int n);
  // Around a reset of the chip, whose clock starts again from 0: before
  // it, the bytes the chip has sent so far are finished; after it, the
  // line starts afresh (a frame on it is lost) and P31 idles high.
  void BeforeReset();
  void AfterReset();
  // The chip's clock has stopped: the line goes on in the PC's time, so a
  // frame the chip began comes in whole (its pin stays as it was left).
  void ClockStopped();

  uint32_t Watched() const override { return 1u << kChipTransmitPin; }
  void OnPins(uint64_t clock, uint32_t levels) override;
  uint64_t NextAct() const override;
  void Act(Chip& chip, uint64_t clock) override;

private:
  uint64_t ClockHz() const { return static_cast<uint64_t>(chip_.ClockHz()); }
  void DriveInput(Chip& chip);

  Chip& chip_;
  UartTransmitter transmitter_;
  UartReceiver receiver_;
};

}  // namespace owlet::sim
