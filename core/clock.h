#pragma once
// The clock the program waits on. Every fixed pause of the debugger is a plain
// sleep on the one thread through this interface, so tests can run the pauses
// on a virtual clock.

#include <cstdint>

namespace owlet {

class Clock {
public:
  virtual ~Clock() = default;
  // Blocks the calling thread for ms milliseconds.
  virtual void SleepMs(int ms) = 0;
  // Monotonic time in microseconds since an arbitrary start.
  virtual int64_t NowUs() const = 0;
};

}  // namespace owlet
