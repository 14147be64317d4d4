#pragma once
// The PC's end of the chip's serial line, timed in chip clocks: a
// transmitter that drives the chip's receive pin and a receiver that
// decodes what the chip sends on its transmit pin. Frames are 8 data bits,
// least significant first, between a low start bit and a high stop bit;
// the idle line is high. The transmitter sends one stop bit; the receiver
// needs only one, so bytes with two stop bits come through as well.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>

namespace owlet::sim {

inline constexpr uint32_t kDefaultBaud = 115200;

// Where the bits of a frame lie: bit k (0 the start bit, 1..8 the data,
// 9 the stop bit) begins k bit times after the start bit's falling edge.
struct BitTiming {
  uint64_t clockHz = 0;
  uint32_t baud = kDefaultBaud;

  uint64_t Begin(int k) const { return static_cast<uint64_t>(k) * clockHz / baud; }
  uint64_t Middle(int k) const { return static_cast<uint64_t>(2 * k + 1) * clockHz / (2ull * baud); }
};

class UartTransmitter {
public:
  explicit UartTransmitter(uint32_t baud = kDefaultBaud) : baud_(baud) {}

  // Queues bytes to go out from clock on, after those still waiting. Each
  // frame is timed by the chip's clock rate when it begins, the clockHz
  // given to NextChange and AdvanceTo.
  void Send(std::span<const uint8_t> bytes, uint64_t clock);
  // The bytes waiting to go out, the frame on the line not counted.
  size_t Queued() const { return waiting_.size(); }

  // Fills buffer with up to n bytes and returns how many; 0 at the end.
  using Source = std::function<size_t(uint8_t* buffer, size_t n)>;
  // Bytes from a source read as the line takes them, as a PC's driver feeds
  // its UART: they go out from clock on, back to back after those waiting,
  // as if all had been queued at once, with no more than kStreamAhead of
  // them held at a time.
  void Stream(Source source, uint64_t clock);
  static constexpr size_t kStreamAhead = 4096;

  // The level now, and the clock from which it next changes (nothing while
  // no byte is waiting).
  bool Level() const { return level_; }
  std::optional<uint64_t> NextChange(uint64_t clockHz) const;
  // Applies every change up to and including clock.
  void AdvanceTo(uint64_t clock, uint64_t clockHz);

  // The chip's clock starts again from 0 (a reboot): the frame on the line
  // is lost, the waiting bytes go out from the new clock 0 on.
  void Restart();

private:
  struct Frame {
    uint64_t start;
    BitTiming timing;
    uint8_t byte;
    int next;  // the bit whose beginning comes next; 10: the frame's end
  };
  struct Waiting {
    uint8_t byte;
    uint64_t notBefore;  // the clock it was queued at
  };
  static bool BitLevel(const Frame& frame, int k);
  Frame Begin(const Waiting& next, uint64_t clockHz) const;
  void Refill();

  uint32_t baud_;
  bool level_ = true;
  std::optional<Frame> frame_;  // the frame on the line
  std::deque<Waiting> waiting_;
  uint64_t lineFree_ = 0;  // where the last frame ended
  Source source_;           // none once it has ended
  uint64_t sourceClock_ = 0;
};

class UartReceiver {
public:
  explicit UartReceiver(uint32_t baud = kDefaultBaud) : baud_(baud) {}

  // The line's level from clock on (clocks never go back), the chip's clock
  // rate then being clockHz.
  void Observe(uint64_t clock, bool level, uint64_t clockHz);
  // Nothing changed before clock: finishes the bytes whose stop bit lies
  // before it.
  void AdvanceTo(uint64_t clock);

  int Available() const { return static_cast<int>(bytes_.size()); }
  int Take(uint8_t* buffer, int n);
  // The chip's clock starts again from 0 with the line at level: a frame
  // being read is lost.
  void Restart(bool level);

private:
  enum class State { kIdle, kFrame, kAwaitHigh };
  void Sample(bool level);

  uint32_t baud_;
  State state_ = State::kIdle;
  bool level_ = true;
  uint64_t start_ = 0;
  BitTiming timing_;
  int bit_ = 0;  // the next bit to sample
  uint32_t data_ = 0;
  std::deque<uint8_t> bytes_;
};

}  // namespace owlet::sim
