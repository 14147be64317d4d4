// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/system/cosim/sim_chip.h"

#include <stdexcept>

namespace owlet::cosim {

// Hears of every pin change; the chip tells its own clock, which a reboot
// restarts at 0.
class SimChip::Recorder : public sim::PinDevice {
public:
  explicit Recorder(const uint64_t& rebootedAt, uint32_t levels) : rebootedAt_(rebootedAt), last_(levels) {}

  uint32_t Watched() const override { return ~0u; }
  void OnPins(uint64_t clock, uint32_t levels) override {
    if (levels == last_) return;
    last_ = levels;
    changes_.push_back({rebootedAt_ + clock, levels});
  }
  const std::vector<PinChange>& Changes() const { return changes_; }

private:
  const uint64_t& rebootedAt_;
  uint32_t last_;
  std::vector<PinChange> changes_;
};

SimChip::SimChip(const RomImage& rom)
    : booterArea_(rom.longs.begin() + (kBooterAddress - kRomBase) / 4, rom.longs.end()) {}

SimChip::~SimChip() {
  if (chip_ && recorder_) chip_->Detach(recorder_.get());
}

void SimChip::PowerUp(std::span<const uint8_t> hubRam) {
  if (chip_ && recorder_) chip_->Detach(recorder_.get());
  chip_ = std::make_unique<sim::Chip>();
  chip_->PatchRom(kBooterAddress, booterArea_);
  for (uint32_t a = 0; a < hubRam.size() && a < kHubRamBytes; ++a) chip_->HubRef().WriteByte(a, hubRam[a]);
  chip_->SetExternal(~0u, external_);
  rebootedAt_ = 0;
  recorder_ = std::make_unique<Recorder>(rebootedAt_, external_);
  chip_->Attach(recorder_.get());
  chip_->Reset();
}

void SimChip::SetExternalPins(uint32_t levels) {
  external_ = levels;
  if (chip_) chip_->SetExternal(~0u, levels);
}

uint64_t SimChip::Clock() const { return rebootedAt_ + chip_->Clock(); }

void SimChip::RunUntil(uint64_t clock) {
  while (Clock() < clock) {
    sim::RunStop stop = chip_->RunUntil(clock - rebootedAt_);
    if (stop == sim::RunStop::kReboot) {
      // The chip stops at the edge whose clkset asks for the reboot; the
      // reset follows that edge, and the next edge is the first after it.
      rebootedAt_ += chip_->Clock() + 1;
      chip_->Reset();
    } else if (stop != sim::RunStop::kClock) {
      throw std::logic_error("the chip stopped for a trap or a step the co-simulation never asks for");
    }
  }
}

const std::vector<PinChange>& SimChip::PinChanges() const { return recorder_->Changes(); }

}  // namespace owlet::cosim
