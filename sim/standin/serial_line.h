#pragma once
// The kernel's transmit line: bytes go out one after another at 115200 baud
// with 8 data bits and 2 stop bits (11 bit times a byte), and each becomes
// readable on the PC side when its last bit has arrived.

#include <cstdint>
#include <cstddef>
#include <deque>

namespace owlet::sim {

inline constexpr int64_t kByteTimeNs = 11 * 1'000'000'000LL / 115200;  // ~95.5 us

class SerialLine {
public:
  explicit SerialLine(bool instant) : instant_(instant) {}

  // Queues bytes sent at time nowUs (after whatever is still going out).
  void Send(const uint8_t* data, int n, int64_t nowUs);
  // Bytes whose last bit has arrived by time nowUs, and taking up to n of
  // them; a byte still on the line stays.
  int Available(int64_t nowUs) const;
  int Take(uint8_t* buffer, int n, int64_t nowUs);
  void Clear();

private:
  struct Pending {
    uint8_t byte;
    int64_t arrivalNs;
  };
  // What the PC's driver would hold before it overflows; more is dropped.
  static constexpr size_t kCapacity = 1 << 20;

  bool instant_;
  int64_t lineFreeNs_ = 0;
  std::deque<Pending> pending_;
};

}  // namespace owlet::sim
