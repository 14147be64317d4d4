#pragma once
// The chip on a board: booted from a program image, its serial line on
// P30/P31 wired to the PC's port, the rest of the pins at their external
// levels. It runs in real time at the chip's clock, or as fast as it can;
// the pacing never changes a result, only when it is seen. A CLKSET reboot
// boots the same image again, as a board whose EEPROM holds it does.

#include <cstdint>
#include <functional>

#include "sim/board/uart_device.h"
#include "sim/chip/chip.h"
#include "sim/board/serial_end.h"
#include "toolchain/image/program_image.h"

namespace owlet::sim {

// What a PC's serial port holds of what a program writes to it before the
// program's writes wait: about its driver's 4 KB buffer.
inline constexpr int kPortHoldsBytes = 4096;

struct BoardOptions {
  uint32_t baud = kDefaultBaud;
  bool fast = false;                    // not paced by the wall clock
  uint32_t externalPins = 0xF0000000u;  // P28..P31 pulled up; P31 is the line's
};

class Board : public SerialEnd {
public:
  // Boots the image on the chip, as the booter leaves it after a download.
  Board(Chip& chip, image::ProgramImage image, const BoardOptions& options);

  // The PC's side of the line: bytes into P31 from the chip's current
  // clock on, the chip run up to a wall-clock time, and what P30 has sent.
  // The board holds no more bytes from the PC than a PC's serial port does
  // (kPortHoldsBytes) until the line has carried them; Receive takes at most
  // Room() of them.
  void Receive(const uint8_t* data, int n) override;
  int Room() const override;
  void AdvanceTo(int64_t nowUs) override;
  void AdvanceWithin(int64_t nowUs, const TimeLeft& timeLeft) override;
  int Available() override;
  int Take(uint8_t* buffer, int n) override;

  // Boots another image, as a download into the chip does; the clock goes
  // on counting.
  void Load(image::ProgramImage image);
  // Runs the chip for that many clocks, unpaced.
  void RunFor(uint64_t clocks);
  // Bytes into P31 from a source read as the line takes them (a file the
  // headless run sends), after any bytes still waiting.
  void StreamInput(UartTransmitter::Source source) { uart_.Stream(std::move(source)); }
  // Clocks since the first boot, reboots included.
  uint64_t Elapsed() const { return clocksBefore_ + chip_.Clock(); }
  Chip& ChipRef() { return chip_; }
  // Told after a reboot, once the image runs again.
  void OnReboot(std::function<void()> listener) { onReboot_ = std::move(listener); }

private:
  // False when timeLeft ended the run first.
  bool RunUntil(uint64_t elapsed, const TimeLeft& timeLeft);
  void Boot();
  void Anchor(int64_t nowUs);

  Chip& chip_;
  image::ProgramImage image_;
  BoardOptions options_;
  UartDevice uart_;
  uint64_t clocksBefore_ = 0;  // the clocks of the runs before the last reboot
  std::function<void()> onReboot_;

  // Real time: the chip's clock at anchorUs_ was anchorClock_ (as Elapsed)
  // and has run at anchorHz_ since.
  bool anchored_ = false;
  int64_t anchorUs_ = 0;
  uint64_t anchorClock_ = 0;
  int64_t anchorHz_ = 0;
};

}  // namespace owlet::sim
