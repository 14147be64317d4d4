#include "tests/cosim/uart_decoder.h"

namespace owlet::cosim {

void UartDecoder::Sample(uint64_t clock, bool level) {
  if (!receiving_) {
    if (level) {
      idle_ = true;
    } else if (idle_) {
      receiving_ = true;
      start_ = clock;
      bit_ = 0;
      shift_ = 0;
    }
    return;
  }
  // Bit k (0-7 data, 8 stop) is read 1.5 + k bit times after the start edge.
  double due = static_cast<double>(start_) + clocksPerBit_ * (1.5 + bit_);
  if (static_cast<double>(clock) < due) return;
  if (bit_ < 8) {
    shift_ |= (level ? 1u : 0u) << bit_;
    ++bit_;
    return;
  }
  bytes_.push_back(static_cast<uint8_t>(shift_));
  starts_.push_back(start_);
  if (!level) ++framingErrors_;
  receiving_ = false;
  idle_ = level;
}

}  // namespace owlet::cosim
