/*
 * Paces bytes by stamping each with its arrival time as it is queued; the stamps never decrease,
 * so Available can search by halving and Take can pop from the front.
 */
#include "sim/standin/serial_line.h"

#include <algorithm>

namespace owlet::sim {

void SerialLine::Send(const uint8_t* data, int n, int64_t nowUs) {
  int64_t t = std::max(lineFreeNs_, nowUs * 1000);
  for (int i = 0; i < n && pending_.size() < kCapacity; ++i) {
    // On an idle line two bytes sent at time 0 arrive at 95486 and 190972 ns; dropped bytes use no
    // line time.
    if (!instant_) t += kByteTimeNs;
    pending_.push_back({data[i], t});
  }
  lineFreeNs_ = instant_ ? nowUs * 1000 : t;
}

int SerialLine::Available(int64_t nowUs) const {
  int64_t nowNs = nowUs * 1000;
  auto firstLate = std::partition_point(pending_.begin(), pending_.end(),
                                        [nowNs](const Pending& p) { return p.arrivalNs <= nowNs; });
  return static_cast<int>(firstLate - pending_.begin());
}

int SerialLine::Take(uint8_t* buffer, int n, int64_t nowUs) {
  int count = std::min(n, Available(nowUs));
  for (int i = 0; i < count; ++i) {
    buffer[i] = pending_.front().byte;
    pending_.pop_front();
  }
  return count;
}

void SerialLine::Clear() {
  pending_.clear();
  lineFreeNs_ = 0;
}

}  // namespace owlet::sim
