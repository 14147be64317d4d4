#pragma once
// Every multi-byte number on the kernel's line is little-endian.

#include <cstdint>

namespace owlet {

inline uint32_t LittleEndianLong(const uint8_t* b) {
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

}  // namespace owlet
