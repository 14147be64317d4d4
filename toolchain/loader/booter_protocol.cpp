#include "toolchain/loader/booter_protocol.h"

#include <bit>

namespace owlet::loader {

namespace {
constexpr uint8_t kLfsrTaps = 0xB2;
constexpr int kStopSlot = kFrameBits - 1;
constexpr int kLongBits = 32;
}  // namespace

bool Lfsr::Next() {
  const bool bit = state_ & 1;
  const bool feedback = std::popcount(static_cast<unsigned>(state_ & kLfsrTaps)) & 1;
  state_ = static_cast<uint8_t>((state_ << 1) | (feedback ? 1 : 0));
  return bit;
}

void BitEncoder::AddLong(uint32_t value) {
  for (int k = 0; k < kLongBits; ++k) Pulse((value >> k) & 1, k + 1 < kLongBits ? 1 : 2);
}

// The pulse's low bit times and the high ones after it must end within the
// frame, its stop bit the last high one; else it begins the next frame.
void BitEncoder::Pulse(bool bit, int highAfter) {
  const int low = bit ? 1 : 2;
  if (slot_ > 0 && slot_ + low + highAfter > kFrameBits) Close();
  for (int s = slot_; s < slot_ + low; ++s)
    if (s > 0) frame_ = static_cast<uint8_t>(frame_ & ~(1u << (s - 1)));
  slot_ += low + highAfter;
  if (slot_ > kStopSlot) Close();
}

void BitEncoder::Close() {
  if (slot_ == 0) return;
  frames_.push_back(frame_);
  frame_ = 0xFF;
  slot_ = 0;
}

std::vector<uint8_t> BitEncoder::Take() {
  Close();
  std::vector<uint8_t> frames;
  frames.swap(frames_);
  return frames;
}

}  // namespace owlet::loader
