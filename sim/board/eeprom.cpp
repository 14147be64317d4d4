/*
 * Follows the two bus lines as a state machine. Observe compares each pair of levels with the last
 * and passes a change on as a START, a STOP or an SCL edge; rising edges sample bits, falling
 * edges move the phase on and drive SDA. Drive only queues an output change for a later clock, and
 * AdvanceTo makes it visible. The caller has to apply the changes due at a clock before it
 * observes the bus there, since Observe tells the EEPROM's own edges from the host's by the clock
 * last applied.
 */
#include "sim/board/eeprom.h"

#include <algorithm>

namespace owlet::sim {

namespace {

constexpr uint8_t kDeviceAddress = 0xA0;  // %1010_000 and the R/W bit
constexpr uint8_t kReadBit = 0x01;
constexpr uint32_t kAddressMask = kEepromBytes - 1;
constexpr uint32_t kPageMask = kEepromPageBytes - 1;
constexpr uint64_t kOutputDelayNs = 900;  // tAA, SCL low to data out
constexpr uint64_t kWriteCycleUs = 5000;  // tWC

// Rounds up, so a delay is not cut short: 900 ns at 12 MHz is 10.8 clocks and gives 11. Splitting
// hz into whole and remaining parts keeps the products small.
uint64_t Clocks(uint64_t hz, uint64_t amount, uint64_t perSecond) {
  return (hz / perSecond * amount) + (hz % perSecond * amount + perSecond - 1) / perSecond;
}

}  // namespace

I2cEeprom::I2cEeprom() {
  memory_.fill(0xFF);
  pending_.reserve(8);
}

void I2cEeprom::Fill(std::span<const uint8_t> bytes) {
  std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), kEepromBytes), memory_.begin());
}

std::optional<uint64_t> I2cEeprom::NextChange() const {
  if (pending_.empty()) return std::nullopt;
  return pending_.front().first;
}

void I2cEeprom::AdvanceTo(uint64_t clock) {
  size_t done = 0;
  for (; done < pending_.size() && pending_[done].first <= clock; ++done) {
    sda_ = pending_[done].second;
    lastDrive_ = pending_[done].first;
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
}

void I2cEeprom::Rebase(uint64_t clock) {
  for (auto& change : pending_) change.first = change.first > clock ? change.first - clock : 0;
  busyUntil_ = busyUntil_ > clock ? busyUntil_ - clock : 0;
  // A clock from the old count could turn up again in the new one and hide a host's START or STOP.
  lastDrive_ = ~uint64_t{0};
}

void I2cEeprom::Observe(uint64_t clock, bool scl, bool sda, uint64_t clockHz) {
  // A rate of 0 would make the delays 0 clocks; with 1 they last at least one.
  clockHz_ = std::max<uint64_t>(clockHz, 1);
  // Its own output changes the line while SCL is low, or, with a host
  // faster than the EEPROM, at the clock it changes: never a START or STOP.
  const bool hostMovedSda = sda != line_ && scl && scl_ && clock != lastDrive_;
  if (hostMovedSda && !sda) {
    Start(clock);
  } else if (hostMovedSda) {
    Stop(clock);
  } else if (scl && !scl_) {
    Rising(sda);
  } else if (!scl && scl_) {
    Falling(clock);
  }
  scl_ = scl;
  line_ = sda;
}

// A repeated START keeps address_, so a host can send two address bytes, then START again with the
// read bit to read from there.
void I2cEeprom::Start(uint64_t clock) {
  pageSet_.fill(false);  // a write not ended by a STOP is never carried out
  Drive(clock, true);
  if (Busy(clock)) {
    phase_ = Phase::kIdle;
    return;
  }
  phase_ = Phase::kByteIn;
  role_ = Role::kControl;
  bits_ = 0;
  shift_ = 0;
}

void I2cEeprom::Stop(uint64_t clock) {
  Drive(clock, true);
  phase_ = Phase::kIdle;
  const bool any = std::find(pageSet_.begin(), pageSet_.end(), true) != pageSet_.end();
  if (!any || writeProtect_ || Busy(clock)) {
    pageSet_.fill(false);
    return;
  }
  for (uint32_t k = 0; k < kEepromPageBytes; ++k)
    if (pageSet_[k]) memory_[pageBase_ + k] = page_[k];
  pageSet_.fill(false);
  // Three bytes written from $013E land at $013E, $013F and $0100 and leave pageOffset_ at 1, so a
  // read that follows starts at $0101.
  address_ = pageBase_ | pageOffset_;
  busyUntil_ = clock + Clocks(clockHz_, kWriteCycleUs, 1'000'000);
  if (onWritten_) onWritten_(pageBase_, std::span<const uint8_t>(&memory_[pageBase_], kEepromPageBytes));
}

void I2cEeprom::Rising(bool sda) {
  if (phase_ == Phase::kByteIn) {
    shift_ = (shift_ << 1) | (sda ? 1u : 0u);
    ++bits_;
  } else if (phase_ == Phase::kAckIn) {
    hostAck_ = !sda;
  }
}

void I2cEeprom::Falling(uint64_t clock) {
  switch (phase_) {
    case Phase::kByteIn:
      // SCL also falls once right after a START, with bits_ still 0; that edge ends no byte.
      if (bits_ == 8) ByteIn(clock);
      return;
    case Phase::kAckOut:
      bits_ = 0;
      shift_ = 0;
      if (!reading_) {
        Drive(clock, true);
        phase_ = Phase::kByteIn;
        return;
      }
      // In a read, the edge that ends the acknowledge also puts out bit 7 of the first byte.
      [[fallthrough]];
    case Phase::kAckIn:
      if (phase_ == Phase::kAckIn && !hostAck_) {  // the host has read enough
        phase_ = Phase::kIdle;
        return;
      }
      shift_ = memory_[address_];
      address_ = (address_ + 1) & kAddressMask;
      bits_ = 0;
      phase_ = Phase::kByteOut;
      Drive(clock, (shift_ >> 7) & 1);
      return;
    case Phase::kByteOut:
      ++bits_;
      if (bits_ < 8) {
        Drive(clock, (shift_ >> (7 - bits_)) & 1);
      } else {
        Drive(clock, true);  // the host's acknowledge
        phase_ = Phase::kAckIn;
      }
      return;
    case Phase::kIdle: return;
  }
}

void I2cEeprom::ByteIn(uint64_t clock) {
  const auto byte = static_cast<uint8_t>(shift_);
  switch (role_) {
    case Role::kControl:
      if ((byte & ~kReadBit) != kDeviceAddress) {  // another device's
        phase_ = Phase::kIdle;
        return;
      }
      reading_ = (byte & kReadBit) != 0;
      role_ = Role::kAddressHigh;
      break;
    case Role::kAddressHigh:
      address_ = (static_cast<uint32_t>(byte) << 8) & kAddressMask;
      role_ = Role::kAddressLow;
      break;
    case Role::kAddressLow:
      address_ = (address_ | byte) & kAddressMask;
      pageBase_ = address_ & ~kPageMask;
      pageOffset_ = address_ & kPageMask;
      role_ = Role::kData;
      break;
    case Role::kData:
      page_[pageOffset_] = byte;
      pageSet_[pageOffset_] = true;
      // Wraps within the page, so a 65th byte replaces the first.
      pageOffset_ = (pageOffset_ + 1) & kPageMask;
      break;
  }
  phase_ = Phase::kAckOut;
  Drive(clock, false);
}

void I2cEeprom::Drive(uint64_t clock, bool level) {
  // The level to compare with is the last one queued, as sda_ may still be waiting for it.
  const bool last = pending_.empty() ? sda_ : pending_.back().second;
  if (level == last) return;
  const uint64_t at = clock + Clocks(clockHz_, kOutputDelayNs, 1'000'000'000);
  // After a rise in the clock rate a new change can fall due before one already queued; NextChange
  // and AdvanceTo rely on clock order.
  auto place = std::find_if(pending_.begin(), pending_.end(), [&](const auto& c) { return c.first > at; });
  pending_.insert(place, {at, level});
}

}  // namespace owlet::sim
