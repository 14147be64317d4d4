// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/system/cosim/serial_tap.h"

#include <algorithm>

namespace owlet::cosim {

SerialTap::SerialTap(int pin, uint32_t initial, uint64_t clockHz) : pin_(pin), clockHz_(clockHz) {
  receiver_.Restart((initial >> pin) & 1);
}

void SerialTap::Follow(const std::vector<PinChange>& changes, uint64_t clock) {
  // Clock by clock, so that each byte is seen at the clock it is taken.
  for (uint64_t c = read_ + 1; c <= clock; ++c) {
    for (; next_ < changes.size() && changes[next_].clock <= c; ++next_)
      receiver_.Observe(changes[next_].clock, (changes[next_].levels >> pin_) & 1, clockHz_);
    receiver_.AdvanceTo(c);
    while (receiver_.Available() > 0) {
      uint8_t b = 0;
      receiver_.Take(&b, 1);
      bytes_.push_back({b, c});
    }
  }
  read_ = std::max(read_, clock);
}

}  // namespace owlet::cosim
