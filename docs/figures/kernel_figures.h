#pragma once
// What the manual says of the debug kernel, measured on the kernel that the
// program carries: its size, the clock it needs and the rates its serial
// line takes.

#include <cstdint>
#include <string>
#include <vector>

namespace owlet::figures {

struct KernelCost {
  uint32_t datBytes = 0;    // the kernel object's DAT block
  uint32_t imageBytes = 0;  // what it adds to a program's image
};

// A top object with the kernel's object against the same one that starts
// its cog with COGNEW: the bytes the kernel adds.
KernelCost MeasureKernelCost();

// Whether the kernel on the whole chip at this clock (a CON clock setting)
// takes packets sent back to back by a PC at baud, and answers them whole.
bool LineTakes(const std::string& clockCon, uint32_t baud);

struct RateRange {
  int64_t clockHz = 0;
  double slowestPercent = 0;  // the PC this much slower still works (a negative number)
  double fastestPercent = 0;
};

// From 115200 baud outwards in steps of stepPercent, up to limitPercent:
// the range of PC rates the kernel takes at each of its clocks.
std::vector<RateRange> MeasureRateRanges(double stepPercent, double limitPercent);

}  // namespace owlet::figures
