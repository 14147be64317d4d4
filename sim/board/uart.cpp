#include "sim/board/uart.h"

#include <algorithm>

namespace owlet::sim {

namespace {
constexpr int kStopBit = 9;
constexpr int kFrameBits = 10;
}  // namespace

bool UartTransmitter::BitLevel(const Frame& frame, int k) {
  if (k == 0) return false;
  if (k == kStopBit) return true;
  return (frame.byte >> (k - 1)) & 1;
}

UartTransmitter::Frame UartTransmitter::Begin(const Waiting& next, uint64_t clockHz) const {
  return {std::max(lineFree_, next.notBefore), BitTiming{clockHz, baud_}, next.byte, 0};
}

void UartTransmitter::Send(std::span<const uint8_t> bytes, uint64_t clock) {
  for (uint8_t b : bytes) waiting_.push_back({b, clock});
}

void UartTransmitter::Stream(Source source, uint64_t clock) {
  source_ = std::move(source);
  sourceClock_ = clock;
  Refill();
}

// Topped up as frames leave the queue, half of it at a time, so the queue
// never runs dry while the source has more.
void UartTransmitter::Refill() {
  if (waiting_.size() >= kStreamAhead / 2) return;
  uint8_t buffer[kStreamAhead];
  while (source_ && waiting_.size() < kStreamAhead) {
    const size_t n = source_(buffer, kStreamAhead - waiting_.size());
    if (n == 0) source_ = nullptr;
    for (size_t i = 0; i < n; ++i) waiting_.push_back({buffer[i], sourceClock_});
  }
}

std::optional<uint64_t> UartTransmitter::NextChange(uint64_t clockHz) const {
  size_t after = 0;  // the first waiting byte after the frame looked at
  Frame frame{};
  if (frame_) {
    frame = *frame_;
  } else if (!waiting_.empty()) {
    frame = Begin(waiting_.front(), clockHz);
    after = 1;
  } else {
    return std::nullopt;
  }
  for (int k = frame.next; k < kFrameBits; ++k)
    if (BitLevel(frame, k) != level_) return frame.start + frame.timing.Begin(k);
  // The rest of the frame stays high: the next change is the next start bit.
  if (after >= waiting_.size()) return std::nullopt;
  return std::max(frame.start + frame.timing.Begin(kFrameBits), waiting_[after].notBefore);
}

void UartTransmitter::AdvanceTo(uint64_t clock, uint64_t clockHz) {
  for (;;) {
    if (!frame_) {
      if (waiting_.empty()) return;
      Frame next = Begin(waiting_.front(), clockHz);
      if (next.start > clock) return;
      frame_ = next;
      waiting_.pop_front();
      Refill();
    }
    Frame& f = *frame_;
    while (f.next < kFrameBits && f.start + f.timing.Begin(f.next) <= clock) {
      level_ = BitLevel(f, f.next);
      ++f.next;
    }
    if (f.next < kFrameBits) return;
    lineFree_ = f.start + f.timing.Begin(kFrameBits);
    frame_.reset();
  }
}

void UartTransmitter::Restart() {
  frame_.reset();
  for (Waiting& w : waiting_) w.notBefore = 0;
  sourceClock_ = 0;
  lineFree_ = 0;
  level_ = true;
}

void UartReceiver::Restart(bool level) {
  level_ = level;
  state_ = level ? State::kIdle : State::kAwaitHigh;
}

void UartReceiver::Observe(uint64_t clock, bool level, uint64_t clockHz) {
  AdvanceTo(clock);
  if (level == level_) return;
  level_ = level;
  if (state_ == State::kIdle && !level) {
    state_ = State::kFrame;
    start_ = clock;
    timing_ = BitTiming{clockHz, baud_};
    bit_ = 0;
    data_ = 0;
  } else if (state_ == State::kAwaitHigh && level) {
    state_ = State::kIdle;
  }
}

void UartReceiver::AdvanceTo(uint64_t clock) {
  while (state_ == State::kFrame && start_ + timing_.Middle(bit_) < clock) Sample(level_);
}

// Each bit is read in its middle, as a PC's UART does: a start bit that is
// high again by then was a glitch, and a low stop bit a framing error, whose
// byte is dropped; the receiver then waits for the line to go high.
void UartReceiver::Sample(bool level) {
  if (bit_ == 0) {
    if (level) state_ = State::kIdle;
  } else if (bit_ < kStopBit) {
    data_ |= static_cast<uint32_t>(level) << (bit_ - 1);
  } else {
    if (level) bytes_.push_back(static_cast<uint8_t>(data_));
    state_ = level ? State::kIdle : State::kAwaitHigh;
  }
  ++bit_;
}

int UartReceiver::Take(uint8_t* buffer, int n) {
  int count = std::min(n, Available());
  std::copy_n(bytes_.begin(), count, buffer);
  bytes_.erase(bytes_.begin(), bytes_.begin() + count);
  return count;
}

}  // namespace owlet::sim
