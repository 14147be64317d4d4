// A minute of running code: the 40 ms timer ticks 1500 times while the
// kernel sends a pin report every 100 ms, drawn by the real pin window. The
// program must not hold on to anything per report: the number of live
// allocations and the bytes they hold stay flat after the first ticks.
//
// Every allocation of this program goes through the operators below.

#include <malloc.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/kernel_link.h"
#include "core/program_flow.h"
#include "tests/support/test_program.h"
#include "viewers/pin_window.h"

namespace {

std::atomic<long> g_live{0};
std::atomic<long> g_bytes{0};

void* Allocate(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  g_live.fetch_add(1, std::memory_order_relaxed);
  g_bytes.fetch_add(static_cast<long>(malloc_usable_size(p)), std::memory_order_relaxed);
  return p;
}

void Release(void* p) noexcept {
  if (p == nullptr) return;
  g_live.fetch_sub(1, std::memory_order_relaxed);
  g_bytes.fetch_sub(static_cast<long>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace owlet::testing {
namespace {

constexpr int kTickMs = 40;
constexpr int kTicks = 1500;  // a minute
constexpr int kPinReportMs = 100;
constexpr int kWarmUpTicks = 100;

// The pin window as the program wires it; nothing else is recorded.
class PinComponents : public RecordingComponents {
public:
  Context* cx = nullptr;
  PinWindow window;
  int drawn = 0;
  void DrawPins(uint32_t states) override {
    owlet::DrawPins(*cx, window, states);
    ++drawn;
  }
};

TEST(PinReports, AMinuteOfTicksWithPinReportsHoldsNoMoreMemory) {
  TestProgram p;
  PinComponents components;
  Context cx{p.st(), p.ui, p.clock, p.ports, p.menu, components};
  components.cx = &cx;
  OpenPinViewer(cx, components.window);
  OpenPort(cx);
  ASSERT_TRUE(p.st().PortOpen());
  Dispatch(cx, Event::MenuCommand(MenuId::Run));
  ASSERT_EQ(p.st().RunState, kRunning);

  long liveAfterWarmUp = 0;
  long bytesAfterWarmUp = 0;
  long mostLive = 0;
  int64_t nextReportMs = 0;
  for (int tick = 0; tick < kTicks; ++tick) {
    const int64_t nowMs = p.clock.NowUs() / 1000;
    if (nowMs >= nextReportMs) {
      const uint8_t level = static_cast<uint8_t>(tick);
      p.line.Feed({0x06, 0x00, 0x00, 0x00, level, 0x00, 0x01, 0xF0});
      nextReportMs += kPinReportMs;
    }
    Dispatch(cx, Event::Of(EventKind::TimerTick, WindowId::Main));
    p.clock.SleepMs(kTickMs);
    if (tick == kWarmUpTicks) {
      liveAfterWarmUp = g_live.load();
      bytesAfterWarmUp = g_bytes.load();
    }
    if (tick > kWarmUpTicks) mostLive = std::max(mostLive, g_live.load());
  }

  EXPECT_EQ(components.drawn, kTicks * kTickMs / kPinReportMs) << "every report was drawn";
  EXPECT_EQ(p.st().RunState, kRunning);
  EXPECT_FALSE(components.window.PinImage.empty());
  // The line's queue of incoming bytes may hold one block more or less.
  EXPECT_LE(mostLive - liveAfterWarmUp, 2);
  EXPECT_LE(g_live.load() - liveAfterWarmUp, 2);
  EXPECT_LE(g_bytes.load() - bytesAfterWarmUp, 4096);
}

}  // namespace
}  // namespace owlet::testing
