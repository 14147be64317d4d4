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

// The pins the board's devices drive themselves.
constexpr uint32_t kDevicePins = (1u << kChipReceivePin) | (1u << kEepromSdaPin);

uint64_t ClocksIn(int64_t us, int64_t hz) {
  auto t = static_cast<uint64_t>(std::max<int64_t>(0, us));
  auto h = static_cast<uint64_t>(std::max<int64_t>(0, hz));
  return t / 1'000'000 * h + t % 1'000'000 * h / 1'000'000;
}

}  // namespace

Board::Board(Chip& chip, const BoardOptions& options, const I2cEeprom& eeprom)
    : Board(chip, options, eeprom, std::nullopt) {}

Board::Board(Chip& chip, image::ProgramImage image, const BoardOptions& options)
    : Board(chip, options, I2cEeprom(), std::move(image)) {
  eeprom_.Fill(quick_->hubRam);
  Restart(&*quick_);
}

Board::Board(Chip& chip, const BoardOptions& options, const I2cEeprom& eeprom, std::optional<image::ProgramImage> image)
    : chip_(chip),
      quick_(std::move(image)),
      options_(options),
      eeprom_(eeprom),
      uart_(chip, options.baud),
      eepromDevice_(chip, eeprom_) {
  chip_.SetRcFastHz(options.rcFastHz);
  chip_.SetXinHz(options.xinHz);
  chip_.StopWhenClockOff(true);
  if (!quick_) Restart(nullptr);
}

void Board::Receive(const uint8_t* data, int n) {
  if (!stopped_) uart_.Send({data, static_cast<size_t>(std::clamp(n, 0, Room()))});
}

int Board::Room() const { return std::max(0, kPortHoldsBytes - static_cast<int>(uart_.Queued())); }

int Board::Available() { return uart_.Available(); }

int Board::Take(uint8_t* buffer, int n) { return uart_.Take(buffer, n); }

void Board::SetDtr(bool raised) {
  if (raised && !dtr_) Reset();
  dtr_ = raised;
}

void Board::AdvanceTo(int64_t nowUs) {
  AdvanceWithin(nowUs, [] { return true; });
}

void Board::AdvanceWithin(int64_t nowUs, const TimeLeft& timeLeft) {
  lastUs_ = nowUs;
  if (!anchored_ || stopped_) Anchor(nowUs);
  if (stopped_) return;
  if (options_.fast) {
    RunUntil(Elapsed() + kFastBurst, timeLeft);
    return;
  }
  const uint64_t target = anchorClock_ + ClocksIn(nowUs - anchorUs_, anchorHz_);
  const uint64_t limit = Elapsed() + ClocksIn(kMaxSliceUs, anchorHz_);
  const bool reached = RunUntil(std::min(target, limit), timeLeft);
  if (!reached || target > limit || chip_.ClockHz() != anchorHz_) Anchor(nowUs);
}

void Board::RunFor(uint64_t clocks) {
  RunUntil(Elapsed() + clocks, [] { return true; });
}

bool Board::RunUntil(uint64_t elapsed, const TimeLeft& timeLeft) {
  while (Elapsed() < elapsed && !stopped_) {
    if (!timeLeft()) return false;
    const uint64_t until = std::min(elapsed, Elapsed() + kSliceClocks);
    const RunStop stop = chip_.RunUntil(until - clocksBefore_);
    if (stop == RunStop::kClockOff) {
      stopped_ = true;
      uart_.ClockStopped();
      if (onStopped_) onStopped_();
    } else if (stop == RunStop::kReboot) {
      Restart(QuickImage());
      if (onReboot_) onReboot_();
    }
  }
  return true;
}

// The chip starts again at the time the line was last served: its clock
// runs in real time from there.
void Board::Reset() {
  Restart(QuickImage());
  if (anchored_) Anchor(lastUs_);
}

void Board::Load(image::ProgramImage image) {
  if (quick_) quick_ = image;
  Restart(&image);
}

// The chip's clock starts again from 0; Elapsed goes on.
void Board::Restart(const image::ProgramImage* image) {
  clocksBefore_ += chip_.Clock();
  stopped_ = false;
  uart_.BeforeReset();
  eepromDevice_.BeforeReset();
  chip_.SetExternal(~kDevicePins, options_.externalPins);
  if (image) {
    BootImage(chip_, *image);
  } else {
    chip_.Reset();
  }
  uart_.AfterReset();
  eepromDevice_.AfterReset();
}

void Board::Anchor(int64_t nowUs) {
  anchored_ = true;
  anchorUs_ = nowUs;
  anchorClock_ = Elapsed();
  anchorHz_ = chip_.ClockHz();
}

}  // namespace owlet::sim
