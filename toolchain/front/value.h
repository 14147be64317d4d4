#pragma once
// A constant as expressions compute it: 32 bits, integer or IEEE-754 single.

#include <cstdint>

namespace owlet::front {

struct Value {
  uint32_t bits = 0;
  bool isFloat = false;
};

inline int32_t Signed(uint32_t bits) { return static_cast<int32_t>(bits); }

}  // namespace owlet::front
