#pragma once
// Writes the levels of the 32 pins (INA) as a Value Change Dump, one wire
// per pin, with time in nanoseconds of the simulated clock.

#include <cstdint>
#include <cstdio>
#include <string>

#include "sim/chip/cog.h"

namespace owlet::sim::cli {

class VcdWriter {
public:
  VcdWriter() = default;
  VcdWriter(const VcdWriter&) = delete;
  VcdWriter& operator=(const VcdWriter&) = delete;
  ~VcdWriter();

  bool Open(const std::string& path);
  // Follows the pins of the cog from now on, its clock running at clockHz.
  void Attach(Cog& cog, int64_t clockHz);
  // The cog's clock starts again from 0 (a reload): later changes come after
  // everything written so far.
  void Rebase();

private:
  static void OnPins(void* context, uint64_t cycle, uint32_t ina);
  void Write(uint64_t timeNs, uint32_t ina, bool all);

  std::FILE* file_ = nullptr;
  int64_t clockHz_ = 1;
  uint64_t baseNs_ = 0;
  uint64_t lastNs_ = 0;
  uint32_t last_ = 0;
};

}  // namespace owlet::sim::cli
