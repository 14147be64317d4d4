#pragma once
// The sizes of the P8X32A's memories.

#include <cstdint>

namespace owlet::p8x32a {

inline constexpr uint32_t kLongBytes = 4;

// A cog holds 512 longs, addressed by 9 bits; the top 16 are the special
// registers, so code and data of a cog program fit in the 496 below them.
inline constexpr int kCogLongs = 512;
inline constexpr int kCodeLongs = 496;
inline constexpr uint32_t kCogAddressMask = kCogLongs - 1;

// Hub RAM is the lower 32 KB of the hub's 64 KB; the ROM is the upper half.
inline constexpr uint32_t kHubRamBytes = 0x8000;
inline constexpr uint32_t kHubBytes = 0x10000;
inline constexpr uint32_t kRomBase = 0x8000;

}  // namespace owlet::p8x32a
