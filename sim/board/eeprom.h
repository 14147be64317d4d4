#pragma once
// The board's serial EEPROM: a 24LC256 on the I2C bus, timed in chip
// clocks. 32 KB in pages of 64 bytes at device address %1010_000 (A2..A0
// tied low, as on every Propeller board). Bits are read on SCL's rising
// edge; a START (SDA falling while SCL is high) begins a transfer and a STOP
// (SDA rising while SCL is high) ends it. A write (control byte, two address
// bytes, data) takes effect at its STOP, wrapping within its page, and is
// followed by a write cycle of 5 ms during which the EEPROM answers nothing,
// so a host polls for its acknowledge. A read goes on through the whole
// array, wrapping at its end, while the host acknowledges. The EEPROM's only
// output is SDA, which it pulls low or releases (the board's pull-up makes
// it high) 900 ns after SCL falls, the datasheet's longest time.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace owlet::sim {

inline constexpr uint32_t kEepromBytes = 32768;
inline constexpr uint32_t kEepromPageBytes = 64;

class I2cEeprom {
public:
  // Blank, as from the factory: every byte $FF.
  I2cEeprom();

  // The bus from `clock` on (clocks never go back), the chip's clock rate
  // then being clockHz.
  void Observe(uint64_t clock, bool scl, bool sda, uint64_t clockHz);
  // Whether the EEPROM releases SDA (true) or pulls it low, and the clock
  // from which that next changes.
  bool Sda() const { return sda_; }
  std::optional<uint64_t> NextChange() const;
  // Applies the output changes up to and including clock.
  void AdvanceTo(uint64_t clock);
  // The chip's clock starts again from 0 at what was `clock`: what is
  // pending (an output change, the write cycle) keeps its time.
  void Rebase(uint64_t clock);

  const std::array<uint8_t, kEepromBytes>& Bytes() const { return memory_; }
  // The content from address 0 on (at most 32 KB); the rest is kept.
  void Fill(std::span<const uint8_t> bytes);
  // With WP high the EEPROM acknowledges a write but does not carry it out.
  void SetWriteProtect(bool on) { writeProtect_ = on; }
  // Told of every write carried out: the first address and the bytes from
  // it on (one page or less).
  void OnWritten(std::function<void(uint32_t, std::span<const uint8_t>)> listener) {
    onWritten_ = std::move(listener);
  }

private:
  enum class Phase {
    kIdle,     // waiting for a START
    kByteIn,   // the host sends a byte
    kAckOut,   // the EEPROM acknowledges it
    kByteOut,  // the EEPROM sends a byte
    kAckIn,    // the host acknowledges it, or not
  };
  enum class Role { kControl, kAddressHigh, kAddressLow, kData };

  void Start(uint64_t clock);
  void Stop(uint64_t clock);
  void Rising(bool sda);
  void Falling(uint64_t clock);
  void ByteIn(uint64_t clock);
  void Drive(uint64_t clock, bool level);
  bool Busy(uint64_t clock) const { return clock < busyUntil_; }

  std::array<uint8_t, kEepromBytes> memory_;
  bool writeProtect_ = false;
  std::function<void(uint32_t, std::span<const uint8_t>)> onWritten_;

  bool scl_ = true;
  bool line_ = true;  // SDA as the bus has it
  uint64_t clockHz_ = 1;
  Phase phase_ = Phase::kIdle;
  Role role_ = Role::kControl;
  bool reading_ = false;
  int bits_ = 0;
  uint32_t shift_ = 0;
  bool hostAck_ = false;
  uint32_t address_ = 0;  // the next byte read or written
  // The page write being received: its bytes at their page offsets.
  uint32_t pageBase_ = 0;
  uint32_t pageOffset_ = 0;
  std::array<uint8_t, kEepromPageBytes> page_{};
  std::array<bool, kEepromPageBytes> pageSet_{};
  uint64_t busyUntil_ = 0;

  // The output: its level now and the changes to come, in clock order
  // (a few at most: kept in place, as the bus changes millions of times).
  bool sda_ = true;
  uint64_t lastDrive_ = ~uint64_t{0};  // the clock of its last change
  std::vector<std::pair<uint64_t, bool>> pending_;
};

}  // namespace owlet::sim
