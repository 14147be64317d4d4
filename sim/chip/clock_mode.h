// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clock mode register (cfg, which CLKSET writes) as the chip's clock
// generator reads it: the reboot bit, the PLL's and the crystal
// oscillator's enables, and the clock source in bits 2..0.

#include <cstdint>

namespace owlet::sim {

inline constexpr uint8_t kRebootBit = 0x80;
inline constexpr uint8_t kPllEna = 0x40;
inline constexpr uint8_t kOscEna = 0x20;
inline constexpr uint8_t kClockSelect = 0x07;
// The clock sources below the crystal and PLL ones (XTAL1, then x2 .. x16).
enum ClockSource : uint8_t { kRcFast = 0, kRcSlow = 1, kXinput = 2, kXtal1 = 3 };

}  // namespace owlet::sim
