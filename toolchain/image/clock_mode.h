#pragma once
// The clock mode a program asks for in its CON block (_clkmode, a sum of
// the names RCFAST, XTAL1, PLL16X and the like) and the CLK register value
// that the image header's clock mode byte holds and the booter applies.

#include <cstdint>
#include <optional>

namespace owlet::image {

// The clock mode byte of "_clkmode = setting", or nothing for a setting that
// names no clock source, more than one source or one multiplier, or a
// multiplier with an RC oscillator (which a Spin compiler refuses too).
std::optional<uint8_t> ClockModeByte(int64_t setting);

// What an image gets whose source names no clock: xtal1 + pll16x, 80 MHz
// from a 5 MHz crystal.
inline constexpr uint8_t kDefaultClockMode = 0x6F;
inline constexpr uint32_t kDefaultClockModeHz = 80'000'000;

}  // namespace owlet::image
