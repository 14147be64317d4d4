#pragma once
// The P8X32A is little-endian: a long in hub RAM, in an image and on the
// debug kernel's line has its lowest byte first.

#include <cstdint>

namespace owlet::p8x32a {

inline uint32_t LittleEndianLong(const uint8_t* b) {
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

inline void PutLittleEndianLong(uint8_t* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace owlet::p8x32a
