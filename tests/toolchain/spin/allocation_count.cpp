/*
 * Replaces the program's global operator new and delete so that the bytes asked for are counted
 * while they are live. Allocate adds to the live total and raises the peak, and Free reads a
 * block's size from its header and subtracts it. Counters share that one peak, which each new one
 * sets back to the bytes live at its start.
 */
#include "tests/toolchain/spin/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Each block carries its size in front of it, so delete knows what leaves.
constexpr size_t kHeader = alignof(std::max_align_t);
std::atomic<size_t> live{0};
std::atomic<size_t> peak{0};

void* Allocate(size_t size) {
  // The header is as long as the strictest basic alignment, so the address handed out stays
  // aligned. Its own bytes are not counted.
  void* block = std::malloc(size + kHeader);
  if (!block) throw std::bad_alloc();
  *static_cast<size_t*>(block) = size;
  const size_t now = live += size;
  size_t before = peak.load();
  // A failed exchange loads the current peak into before. If now is 100 and another thread has
  // stored 120, the loop ends and leaves 120.
  while (now > before && !peak.compare_exchange_weak(before, now)) {
  }
  return static_cast<char*>(block) + kHeader;
}

void Free(void* p) {
  // Deleting null is allowed, and there is no header in front of it to read.
  if (!p) return;
  void* block = static_cast<char*>(p) - kHeader;
  live -= *static_cast<size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
// The library's temporary buffers (std::stable_sort's) come from the nothrow
// forms: they must carry the header too.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, size_t) noexcept { Free(p); }
void operator delete[](void* p, size_t) noexcept { Free(p); }

namespace owlet::spin::test {

AllocationCount::AllocationCount() : base_(live.load()) { peak = base_; }
AllocationCount::~AllocationCount() = default;
size_t AllocationCount::PeakBytes() const { return peak.load() - base_; }

}  // namespace owlet::spin::test
