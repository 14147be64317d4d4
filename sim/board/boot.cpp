#include "sim/board/boot.h"

namespace owlet::sim {

namespace {

constexpr uint32_t kInterpreterPar = 0x0004;
constexpr uint8_t kClockSelect = 0x07;
constexpr uint8_t kExternalClock = 2;  // XINPUT; 3..7 the crystal, times 1 to 16

}  // namespace

// A header's clock frequency is the crystal's (or the input's) times the
// PLL factor of its clock mode; the RC modes need no crystal.
std::optional<int64_t> CrystalHzOf(const image::ImageHeader& header) {
  if ((header.clockMode & kClockSelect) < kExternalClock || header.clockHz == 0) return std::nullopt;
  constexpr int64_t kProbeHz = 1'000'000;
  const int64_t factorTimesProbe = ClockHzOf(header.clockMode, kProbeHz);
  if (factorTimesProbe <= 0) return std::nullopt;
  return static_cast<int64_t>(header.clockHz) * kProbeHz / factorTimesProbe;
}

void BootImage(Chip& chip, const image::ProgramImage& image) {
  chip.ResetStopped();
  Hub& hub = chip.HubRef();
  for (uint32_t address = 0; address < image.hubRam.size(); ++address) hub.WriteByte(address, image.hubRam[address]);
  if (const std::optional<int64_t> crystal = CrystalHzOf(image.header)) chip.SetXinHz(*crystal);
  chip.SetCfg(image.header.clockMode);
  chip.StartCog(0, kInterpreterAddress, kInterpreterPar);
}

}  // namespace owlet::sim
