// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The P8X32A's ROM, hub $8000-$FFFF, as longs (generated at build time from
// third_party/p1-design's .hex files).

#include <array>
#include <cstdint>

namespace owlet::sim {

inline constexpr uint32_t kRomLongs = 8192;
extern const std::array<uint32_t, kRomLongs> kRomImage;

}  // namespace owlet::sim
