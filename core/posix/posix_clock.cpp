/*
 * Millisecond sleeps and microsecond time from POSIX calls, unaffected by wall-clock jumps.
 */
#include "core/posix/posix_clock.h"

#include <time.h>

#include <cerrno>

namespace owlet {

void PosixClock::SleepMs(int ms) {
  if (ms <= 0) return;
  timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  // A signal leaves the unslept time in left, so the retry sleeps only that.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

int64_t PosixClock::NowUs() const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
}

}  // namespace owlet
