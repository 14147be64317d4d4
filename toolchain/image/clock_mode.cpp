#include "toolchain/image/clock_mode.h"

#include <bit>

namespace owlet::image {

namespace {

// The names' bits in a _clkmode setting.
constexpr int64_t kRcFast = 0x001;
constexpr int64_t kRcSlow = 0x002;
constexpr int64_t kXinput = 0x004;
constexpr int64_t kXtal1 = 0x008;  // XTAL2 and XTAL3 follow
constexpr int64_t kSources = 0x03F;
constexpr int64_t kPll1x = 0x040;  // PLL2X to PLL16X follow
constexpr int64_t kPlls = 0x7C0;

// The CLK register: PLL on, oscillator on, the oscillator's gain (0 for an
// input, 1..3 for the crystal ranges) and the clock selector.
constexpr uint8_t kPllEnable = 0x40;
constexpr uint8_t kOscEnable = 0x20;
constexpr int kGainShift = 3;
constexpr uint8_t kSelectRcSlow = 1;
constexpr uint8_t kSelectXin = 2;
constexpr uint8_t kSelectPll1x = 3;  // up to 7 for 16x

}  // namespace

std::optional<uint8_t> ClockModeByte(int64_t setting) {
  const int64_t source = setting & kSources;
  const int64_t pll = setting & kPlls;
  if ((setting & ~(kSources | kPlls)) != 0 || std::popcount(static_cast<uint64_t>(source)) != 1 ||
      std::popcount(static_cast<uint64_t>(pll)) > 1)
    return std::nullopt;
  if (source == kRcFast || source == kRcSlow) {
    if (pll != 0) return std::nullopt;
    return source == kRcFast ? uint8_t{0} : kSelectRcSlow;
  }
  const int gain = source == kXinput ? 0 : std::countr_zero(static_cast<uint64_t>(source / kXtal1)) + 1;
  uint8_t mode = static_cast<uint8_t>(kOscEnable | gain << kGainShift);
  if (pll == 0) return static_cast<uint8_t>(mode | kSelectXin);
  const int multiplier = std::countr_zero(static_cast<uint64_t>(pll / kPll1x));
  return static_cast<uint8_t>(mode | kPllEnable | (kSelectPll1x + multiplier));
}

}  // namespace owlet::image
