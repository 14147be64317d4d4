#pragma once
// The memory a test's code takes from the heap: this test program replaces
// operator new and delete (allocation_count.cpp) to count the bytes live,
// and an AllocationCount tells the most that were live above where it
// began, while it lives.

#include <cstddef>

namespace owlet::spin::test {

class AllocationCount {
public:
  AllocationCount();
  ~AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;
  size_t PeakBytes() const;

private:
  size_t base_;
};

}  // namespace owlet::spin::test
