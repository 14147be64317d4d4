/*
 * Advances simulated time and calls the listeners in registration order.
 */
#include "core/virtual_clock.h"

namespace owlet {

void VirtualClock::AdvanceUs(int64_t us) {
  if (us <= 0) return;
  // Time moves first, so listeners calling NowUs see the new time.
  now_us_ += us;
  for (auto& listener : listeners_) listener(now_us_);
}

}  // namespace owlet
