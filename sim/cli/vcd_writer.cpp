#include "sim/cli/vcd_writer.h"

#include <algorithm>
#include <iostream>

namespace owlet::sim::cli {

namespace {
// Pin 0 gives '!' and pin 31 gives '@', all printable as VCD identifiers must be.
char WireId(int pin) { return static_cast<char>('!' + pin); }
}  // namespace

// Detached, so that the chip and its other devices never reach a writer
// that is gone. A dump never closed (a run that failed) leaves the file of
// its name as it was.
VcdWriter::~VcdWriter() {
  if (chip_) chip_->Detach(this);
}

bool VcdWriter::Open(const std::string& path) {
  path_ = path;
  if (!file_.Open(path, ReplacingFile::Devices::kWrittenThrough)) {
    Failed();
    return false;
  }
  Put("$version owlet-sim $end\n$timescale 1 ns $end\n$scope module p8x32a $end\n");
  for (int pin = 0; pin < 32; ++pin)
    Put(std::string("$var wire 1 ") + WireId(pin) + " P" + std::to_string(pin) + " $end\n");
  Put("$upscope $end\n$enddefinitions $end\n");
  return !failed_;
}

bool VcdWriter::Close() {
  if (path_.empty()) return true;
  if (!failed_ && !file_.Commit()) Failed();
  path_.clear();
  return !failed_;
}

void VcdWriter::Attach(Chip& chip, int64_t clockHz) {
  clockHz_ = std::max<int64_t>(1, clockHz);
  chip_ = &chip;
  chip.Attach(this);
  if (path_.empty()) return;
  Put("#" + std::to_string(lastNs_) + "\n$dumpvars\n");
  Write(lastNs_, chip.Pins(), true);
  Put("$end\n");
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
  if (path_.empty()) return;
  uint32_t changed = all ? ~0u : ina ^ last_;
  std::string text = all ? "" : "#" + std::to_string(timeNs) + "\n";
  for (int pin = 0; pin < 32; ++pin) {
    if (!(changed & (1u << pin))) continue;
    text += static_cast<char>('0' + ((ina >> pin) & 1));
    text += WireId(pin);
    text += '\n';
  }
  Put(text);
  last_ = ina;
  lastNs_ = timeNs;
}

void VcdWriter::Put(std::string_view text) {
  if (!failed_ && !file_.Write(text)) Failed();
}

// Said once: the run goes on without its dump.
void VcdWriter::Failed() {
  failed_ = true;
  std::cerr << "owlet-sim: cannot write " << path_ << ": " << file_.Error() << '\n';
  file_.Abandon();
}

}  // namespace owlet::sim::cli
