// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fields of a cog counter's CTRA or CTRB register: the mode in bits
// 30..26, the PLL's divider in 25..23, pin B in 14..9 and pin A in 5..0.
// The P8X32A has 32 pins: a pin field's sixth bit names none of them.

#include <cstdint>

namespace owlet::p8x32a {

inline constexpr int kCtrModeShift = 26;
inline constexpr int kCtrPllDivShift = 23;
inline constexpr int kCtrBPinShift = 9;

constexpr uint32_t CtrMode(uint32_t ctr) { return (ctr >> kCtrModeShift) & 0x1F; }
constexpr uint32_t CtrPllDiv(uint32_t ctr) { return (ctr >> kCtrPllDivShift) & 7; }
constexpr uint32_t CtrAPin(uint32_t ctr) { return ctr & 31; }
constexpr uint32_t CtrBPin(uint32_t ctr) { return (ctr >> kCtrBPinShift) & 31; }

constexpr uint32_t CtrLong(uint32_t mode, uint32_t pllDiv, uint32_t bpin, uint32_t apin) {
  return (mode & 0x1F) << kCtrModeShift | (pllDiv & 7) << kCtrPllDivShift | (bpin & 0x3F) << kCtrBPinShift |
         (apin & 0x3F);
}

}  // namespace owlet::p8x32a
