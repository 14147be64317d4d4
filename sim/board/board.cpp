#include "sim/board/board.h"

#include <algorithm>

#include "sim/board/boot.h"

namespace owlet::sim {

namespace {

// Unpaced, a call runs this many clocks, so the line is still served often.
constexpr uint64_t kFastBurst = 4'000'000;
// Paced, a call runs at most this much of the chip's time; a host that
// cannot keep up lets the chip fall behind the wall clock rather than
// stall the line.
constexpr int64_t kMaxSliceUs = 20'000;

uint64_t ClocksIn(int64_t us, int64_t hz) {
  auto t = static_cast<uint64_t>(std::max<int64_t>(0, us));
  auto h = static_cast<uint64_t>(std::max<int64_t>(0, hz));
  return t / 1'000'000 * h + t % 1'000'000 * h / 1'000'000;
}

}  // namespace

Board::Board(Chip& chip, image::ProgramImage image, const BoardOptions& options)
    : chip_(chip), image_(std::move(image)), options_(options), uart_(chip, options.baud) {
  Boot();
}

void Board::Receive(const uint8_t* data, int n) { uart_.Send({data, static_cast<size_t>(n)}); }

int Board::Available() { return uart_.Available(); }

int Board::Take(uint8_t* buffer, int n) { return uart_.Take(buffer, n); }

void Board::AdvanceTo(int64_t nowUs) {
  if (!anchored_) Anchor(nowUs);
  if (options_.fast) {
    RunUntil(Elapsed() + kFastBurst);
    return;
  }
  const uint64_t target = anchorClock_ + ClocksIn(nowUs - anchorUs_, anchorHz_);
  const uint64_t limit = Elapsed() + ClocksIn(kMaxSliceUs, anchorHz_);
  RunUntil(std::min(target, limit));
  if (target > limit || chip_.ClockHz() != anchorHz_) Anchor(nowUs);
}

void Board::RunFor(uint64_t clocks) { RunUntil(Elapsed() + clocks); }

void Board::RunUntil(uint64_t elapsed) {
  while (Elapsed() < elapsed) {
    if (chip_.RunUntil(elapsed - clocksBefore_) != RunStop::kReboot) continue;
    Boot();
    if (onReboot_) onReboot_();
  }
}

void Board::Load(image::ProgramImage image) {
  image_ = std::move(image);
  Boot();
}

// The chip's clock starts again from 0; Elapsed goes on.
void Board::Boot() {
  clocksBefore_ += chip_.Clock();
  uart_.BeforeReset();
  chip_.SetExternal(~(1u << kChipReceivePin), options_.externalPins);
  BootImage(chip_, image_);
  uart_.AfterReset();
}

void Board::Anchor(int64_t nowUs) {
  anchored_ = true;
  anchorUs_ = nowUs;
  anchorClock_ = Elapsed();
  anchorHz_ = chip_.ClockHz();
}

}  // namespace owlet::sim
