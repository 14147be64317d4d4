#pragma once
// The notices owlet-sim gives on standard error: once, the first time a
// program uses something the virtual chip does not reproduce; and for what
// a program can bring about again and again, once and then a count now and
// then.

#include <chrono>
#include <cstdint>
#include <string>

#include "sim/chip/chip.h"

namespace owlet::sim::cli {

void ReportNotReproduced(NotReproduced what);

// A program that reboots the chip in a loop does so thousands of times a
// second: a line each would fill a disk. Said in full the first time, then
// as the count of the times since, at most once every ten seconds, and at
// the end for the times not yet counted.
class RepeatedNotice {
public:
  // first: the whole notice; again: what a count line says before the count
  // ("the program rebooted the chip" gives "... the chip 12000 more times").
  RepeatedNotice(std::string first, std::string again) : first_(std::move(first)), again_(std::move(again)) {}
  ~RepeatedNotice();
  RepeatedNotice(const RepeatedNotice&) = delete;
  RepeatedNotice& operator=(const RepeatedNotice&) = delete;

  void Happened();

private:
  void SayCount();

  std::string first_;
  std::string again_;
  bool said_ = false;
  uint64_t uncounted_ = 0;
  std::chrono::steady_clock::time_point lastSaid_;
};

}  // namespace owlet::sim::cli
