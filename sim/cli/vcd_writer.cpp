/*
 * Logs pin changes as text, stamping each with a time worked out from the chip's clock count. Open
 * writes the declarations, Attach registers with the chip and dumps the starting levels, then
 * OnPins converts each clock count and Write logs the pins that differ. Open must come before
 * Attach, or the starting dump is skipped. Times count from an anchor (baseNs_, baseCycle_) that a
 * rate change or Rebase moves.
 */
#include "sim/cli/vcd_writer.h"

#include <algorithm>

namespace owlet::sim::cli {

namespace {
// Pin 0 gives '!' and pin 31 gives '@', all printable as VCD identifiers must be.
char WireId(int pin) { return static_cast<char>('!' + pin); }
}  // namespace

// Detached, so that the chip and its other devices never reach a writer
// that is gone.
VcdWriter::~VcdWriter() {
  if (chip_) chip_->Detach(this);
  if (file_) std::fclose(file_);
}

bool VcdWriter::Open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) return false;
  std::fprintf(file_, "$version owlet-sim $end\n$timescale 1 ns $end\n$scope module p8x32a $end\n");
  for (int pin = 0; pin < 32; ++pin) std::fprintf(file_, "$var wire 1 %c P%d $end\n", WireId(pin), pin);
  std::fprintf(file_, "$upscope $end\n$enddefinitions $end\n");
  return true;
}

void VcdWriter::Attach(Chip& chip, int64_t clockHz) {
  clockHz_ = std::max<int64_t>(1, clockHz);
  chip_ = &chip;
  chip.Attach(this);
  if (!file_) return;
  std::fprintf(file_, "#%llu\n$dumpvars\n", static_cast<unsigned long long>(lastNs_));
  Write(lastNs_, chip.Pins(), true);
  std::fprintf(file_, "$end\n");
}

void VcdWriter::AttachFollowingRate(Chip& chip) {
  rateOf_ = &chip;
  Attach(chip, chip.ClockHz());
}

void VcdWriter::Rebase() {
  baseNs_ = lastNs_;
  baseCycle_ = 0;
  lastCycle_ = 0;
}

// Levels from clock `cycle` on changed at the edge that began it.
void VcdWriter::OnPins(uint64_t clock, uint32_t ina) {
  uint64_t cycle = clock == 0 ? 0 : clock - 1;
  if (rateOf_ && std::max<int64_t>(1, rateOf_->ClockHz()) != clockHz_) {
    // The time already written stays as it is; only clocks after the last change count at the new
    // rate.
    baseNs_ = lastNs_;
    baseCycle_ = lastCycle_;
    clockHz_ = std::max<int64_t>(1, rateOf_->ClockHz());
  }
  auto hz = static_cast<uint64_t>(clockHz_);
  uint64_t clocks = cycle - std::min(cycle, baseCycle_);
  // Whole seconds are split off so that the product with 1e9 does not overflow on long runs:
  // 120,000,000 clocks at 80 MHz give 1 s plus 40,000,000 * 1e9 / 80,000,000 = 500,000,000 ns.
  uint64_t ns = clocks / hz * 1'000'000'000ULL + clocks % hz * 1'000'000'000ULL / hz;
  Write(std::max(lastNs_, baseNs_ + ns), ina, false);
  lastCycle_ = cycle;
}

void VcdWriter::Write(uint64_t timeNs, uint32_t ina, bool all) {
  if (!file_) return;
  uint32_t changed = all ? ~0u : ina ^ last_;
  if (!all) std::fprintf(file_, "#%llu\n", static_cast<unsigned long long>(timeNs));
  for (int pin = 0; pin < 32; ++pin)
    if (changed & (1u << pin)) std::fprintf(file_, "%d%c\n", (ina >> pin) & 1, WireId(pin));
  last_ = ina;
  lastNs_ = timeNs;
}

}  // namespace owlet::sim::cli
