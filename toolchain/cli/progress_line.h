#pragma once
// A load's progress on one line of a terminal, rewritten in place: the
// step and, while the image goes out, how much of it has.

#include <cstdint>
#include <string>

#include "toolchain/loader/chip_loader.h"

namespace owlet::load::cli {

class ProgressLine {
public:
  // Shows nothing unless `show` (standard error is a terminal and the load
  // takes more than a second).
  ProgressLine(std::string tool, bool show) : tool_(std::move(tool)), show_(show) {}

  void Show(const loader::LoadProgress& progress, int64_t nowUs);
  // Ends the line, so what follows starts on a line of its own.
  void End();

private:
  std::string tool_;
  bool show_;
  std::string last_;
  int64_t lastUs_ = 0;
};

}  // namespace owlet::load::cli
