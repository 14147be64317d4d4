#include "sim/cli/vcd_writer.h"

#include <algorithm>

namespace owlet::sim::cli {

namespace {
char WireId(int pin) { return static_cast<char>('!' + pin); }
}  // namespace

VcdWriter::~VcdWriter() {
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

void VcdWriter::Attach(Cog& cog, int64_t clockHz) {
  clockHz_ = std::max<int64_t>(1, clockHz);
  cog.OnPinChange(&VcdWriter::OnPins, this);
  if (!file_) return;
  std::fprintf(file_, "#%llu\n$dumpvars\n", static_cast<unsigned long long>(lastNs_));
  Write(lastNs_, cog.Ina(), true);
  std::fprintf(file_, "$end\n");
}

void VcdWriter::Rebase() { baseNs_ = lastNs_; }

void VcdWriter::OnPins(void* context, uint64_t cycle, uint32_t ina) {
  auto* self = static_cast<VcdWriter*>(context);
  auto hz = static_cast<uint64_t>(self->clockHz_);
  uint64_t ns = cycle / hz * 1'000'000'000ULL + cycle % hz * 1'000'000'000ULL / hz;
  self->Write(std::max(self->lastNs_, self->baseNs_ + ns), ina, false);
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
