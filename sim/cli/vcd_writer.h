#pragma once
// Writes the levels of the 32 pins (INA) as a Value Change Dump, one wire
// per pin, with time in nanoseconds of the simulated clock. The dump takes
// the place of a file of its name only when it is closed whole; a write
// that fails is said once on standard error.

#include <cstdint>
#include <string>
#include <string_view>

#include "sim/chip/chip.h"
#include "text/replacing_file.h"

namespace owlet::sim::cli {

class VcdWriter : public PinDevice {
public:
  VcdWriter() = default;
  VcdWriter(const VcdWriter&) = delete;
  VcdWriter& operator=(const VcdWriter&) = delete;
  ~VcdWriter() override;

  // False (and said) when the file cannot be written.
  bool Open(const std::string& path);
  // Puts the dump in place; false (and said) when any of it failed.
  bool Close();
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
  void Put(std::string_view text);
  void Failed();

  ReplacingFile file_;
  std::string path_;  // empty while no dump is written
  bool failed_ = false;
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
