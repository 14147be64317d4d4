#pragma once
// The chip on a board: its serial line on P30/P31 wired to the PC's port
// (the port's DTR line pulses the chip's reset, as a Prop Plug does), a
// 24LC256 EEPROM on P28/P29, the rest of the pins at their external levels.
// From power-up and every reset (the reset line, a CLKSET reboot) cog 0 runs
// the ROM's booter at RCFAST: it listens on P31 for a host that loads a
// program, and otherwise boots the program in the EEPROM. The quick start
// skips the booter for speed: the image is placed in hub RAM as the booter
// leaves it and starts at once, at power-up and after every reset.
// It runs in real time at the chip's clock, or as fast as it can; the pacing
// never changes a result, only when it is seen.

#include <cstdint>
#include <functional>
#include <optional>

#include "sim/board/eeprom.h"
#include "sim/board/eeprom_device.h"
#include "sim/board/uart_device.h"
#include "sim/board/serial_end.h"
#include "sim/chip/chip.h"
#include "toolchain/image/program_image.h"

namespace owlet::sim {

// What a PC's serial port holds of what a program writes to it before the
// program's writes wait: about its driver's 4 KB buffer.
inline constexpr int kPortHoldsBytes = 4096;

struct BoardOptions {
  uint32_t baud = kDefaultBaud;
  bool fast = false;                    // not paced by the wall clock
  uint32_t externalPins = 0xF0000000u;  // P28..P31 pulled up; P31 is the line's
  int64_t rcFastHz = kRcFastHz;
  int64_t xinHz = 5'000'000;  // the board's crystal (the quick start takes the image's)
};

class Board : public SerialEnd {
public:
  // Powered up with the EEPROM as given (blank: every byte $FF); the chip
  // boots through the ROM.
  Board(Chip& chip, const BoardOptions& options, const I2cEeprom& eeprom = I2cEeprom());
  // The quick start of an image, which the EEPROM holds as well.
  Board(Chip& chip, image::ProgramImage image, const BoardOptions& options);

  // The PC's side of the line: bytes into P31 from the chip's current
  // clock on, the chip run up to a wall-clock time, and what P30 has sent.
  // The board holds no more bytes from the PC than a PC's serial port does
  // (kPortHoldsBytes) until the line has carried them; Receive takes at most
  // Room() of them. A stopped chip takes nothing from the line.
  void Receive(const uint8_t* data, int n) override;
  int Room() const override;
  void AdvanceTo(int64_t nowUs) override;
  void AdvanceWithin(int64_t nowUs, const TimeLeft& timeLeft) override;
  int Available() override;
  int Take(uint8_t* buffer, int n) override;
  // DTR raised after it was down resets the chip. The board starts with it
  // raised, as a port that a program left open.
  void SetDtr(bool raised) override;

  // The reset line pulsed: the chip starts again from reset (through the
  // booter, or the quick start); the clock goes on counting.
  void Reset();
  // Boots another image at once, as a download into the chip's RAM does;
  // the EEPROM keeps its content. With the quick start, a reset boots it
  // from then on.
  void Load(image::ProgramImage image);
  // Runs the chip for that many clocks, unpaced (less when it stops).
  void RunFor(uint64_t clocks);
  // Bytes into P31 from a source read as the line takes them (a file the
  // headless run sends), after any bytes still waiting.
  void StreamInput(UartTransmitter::Source source) { uart_.Stream(std::move(source)); }
  // Clocks since the first boot, resets included.
  uint64_t Elapsed() const { return clocksBefore_ + chip_.Clock(); }
  // The booter stopped the chip's clock (no host, no program): it waits
  // for a reset.
  bool Stopped() const { return stopped_; }
  Chip& ChipRef() { return chip_; }
  I2cEeprom& Eeprom() { return eeprom_; }
  // Told after a reboot by CLKSET, once the chip starts again.
  void OnReboot(std::function<void()> listener) { onReboot_ = std::move(listener); }
  // Told when the chip's clock stops.
  void OnStopped(std::function<void()> listener) { onStopped_ = std::move(listener); }

private:
  Board(Chip& chip, const BoardOptions& options, const I2cEeprom& eeprom, std::optional<image::ProgramImage> image);
  // False when timeLeft ended the run first.
  bool RunUntil(uint64_t elapsed, const TimeLeft& timeLeft);
  // From reset: the image's quick start, or (none) the booter.
  void Restart(const image::ProgramImage* image);
  const image::ProgramImage* QuickImage() const { return quick_ ? &*quick_ : nullptr; }
  void Anchor(int64_t nowUs);

  Chip& chip_;
  std::optional<image::ProgramImage> quick_;  // the image of the quick start
  BoardOptions options_;
  I2cEeprom eeprom_;
  UartDevice uart_;
  EepromDevice eepromDevice_;
  uint64_t clocksBefore_ = 0;  // the clocks of the runs before the last reset
  bool stopped_ = false;
  bool dtr_ = true;
  std::function<void()> onReboot_;
  std::function<void()> onStopped_;

  // Real time: the chip's clock at anchorUs_ was anchorClock_ (as Elapsed)
  // and has run at anchorHz_ since.
  bool anchored_ = false;
  int64_t anchorUs_ = 0;
  uint64_t anchorClock_ = 0;
  int64_t anchorHz_ = 0;
  int64_t lastUs_ = 0;  // the wall-clock time of the last AdvanceTo
};

}  // namespace owlet::sim
