#pragma once
// The real clock: sleeps the calling thread, reads the monotonic clock.

#include "core/clock.h"

namespace owlet {

class PosixClock : public Clock {
public:
  void SleepMs(int ms) override;
  int64_t NowUs() const override;
};

}  // namespace owlet
