#pragma once
// A clock that only moves when somebody sleeps on it. Listeners hear every step
// of the time, so a simulated chip can run up to the new time before the
// sleeper wakes.

#include <functional>
#include <vector>

#include "core/clock.h"

namespace owlet {

class VirtualClock : public Clock {
public:
  using Listener = std::function<void(int64_t nowUs)>;

  void SleepMs(int ms) override { AdvanceUs(int64_t{ms} * 1000); }
  int64_t NowUs() const override { return now_us_; }

  // Moves the time forward by us microseconds and tells every listener.
  void AdvanceUs(int64_t us);

  // Registers a listener; it is called after each advance with the new time.
  void OnAdvance(Listener listener) { listeners_.push_back(std::move(listener)); }

  // Total time slept so far, in milliseconds (for tests that check pauses).
  int64_t SleptMs() const { return now_us_ / 1000; }

private:
  int64_t now_us_ = 0;
  std::vector<Listener> listeners_;
};

}  // namespace owlet
