#pragma once
// Writes the levels of the 32 pins (INA) as a Value Change Dump, one wire
// per pin, with time in nanoseconds of the simulated clock.

#include <cstdint>
#include <cstdio>
#include <string>

#include "sim/chip/chip.h"

namespace owlet::sim::cli {

class VcdWriter : public PinDevice {
public:
  VcdWriter() = default;
  VcdWriter(const VcdWriter&) = delete;
  VcdWriter& operator=(const VcdWriter&) = delete;
  ~VcdWriter() override;

  bool Open(const std::string& path);
  // Follows the chip's pins from now on, its clock running at clockHz.
  void Attach(Chip& chip, int64_t clockHz);
  // The same, the time following the chip's clock rate as a program
  // changes it (taken to change just after the pins last changed).
  void AttachFollowingRate(Chip& chip);
  uint32_t Watched() const override { return ~0u; }
  void OnPins(uint64_t clock, uint32_t levels) override;
  // The chip's clock starts again from 0 (a reload, a reboot): later
  // changes come after everything written so far.
  void Rebase();

private:
  void Write(uint64_t timeNs, uint32_t ina, bool all);

  std::FILE* file_ = nullptr;
  Chip* chip_ = nullptr;          // the chip it is attached to
  const Chip* rateOf_ = nullptr;  // the chip whose rate the time follows
  int64_t clockHz_ = 1;
  // The time of clock edge baseCycle_, from which on the clock ran at clockHz_.
  uint64_t baseNs_ = 0;
  uint64_t baseCycle_ = 0;
  uint64_t lastCycle_ = 0;
  uint64_t lastNs_ = 0;
  uint32_t last_ = 0;
};

}  // namespace owlet::sim::cli
