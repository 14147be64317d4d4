// The 24LC256 model on a hand-driven I2C bus: page writes and their write
// cycle, acknowledge polling, random and sequential reads, the write
// protect, and transfers for another device.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sim/board/eeprom.h"

namespace owlet::sim {
namespace {

constexpr uint64_t kHz = 12'000'000;
constexpr uint64_t kHalf = 60;  // 5 us: SCL at 100 kHz

// A bus master that drives SCL and SDA as open-drain lines with pull-ups:
// the line is low while either side pulls it low.
class Master {
public:
  explicit Master(I2cEeprom& eeprom) : eeprom_(eeprom) {}

  void Start() {
    Set(true, true);
    Set(true, false);
    Set(false, false);
  }
  void Stop() {
    Set(false, false);
    Set(true, false);
    Set(true, true);
  }
  // The acknowledge: true when the EEPROM pulled SDA low.
  bool Write(uint8_t byte) {
    for (int bit = 7; bit >= 0; --bit) Clock((byte >> bit) & 1);
    return !Clock(true);
  }
  uint8_t Read(bool ack) {
    uint32_t byte = 0;
    for (int bit = 0; bit < 8; ++bit) byte = (byte << 1) | (Clock(true) ? 1u : 0u);
    Clock(!ack);
    return static_cast<uint8_t>(byte);
  }
  // Control byte and address; false when any of them is not acknowledged.
  bool Address(uint32_t address) {
    Start();
    return Write(0xA0) && Write(static_cast<uint8_t>(address >> 8)) && Write(static_cast<uint8_t>(address));
  }
  std::vector<uint8_t> ReadAt(uint32_t address, size_t n) {
    std::vector<uint8_t> bytes;
    if (!Address(address)) return bytes;
    Start();
    if (!Write(0xA1)) return bytes;
    for (size_t k = 0; k < n; ++k) bytes.push_back(Read(k + 1 < n));
    Stop();
    return bytes;
  }
  void Idle(uint64_t clocks) { Wait(clocks); }

private:
  // One bit: SDA set while SCL is low, sampled while SCL is high.
  bool Clock(bool sda) {
    Set(false, sda);
    Set(true, sda);
    const bool seen = Line();
    Set(false, sda);
    return seen;
  }
  void Set(bool scl, bool sda) {
    scl_ = scl;
    sda_ = sda;
    eeprom_.Observe(now_, scl_, Line(), kHz);
    Wait(kHalf);
  }
  void Wait(uint64_t clocks) {
    const uint64_t end = now_ + clocks;
    while (auto at = eeprom_.NextChange()) {
      if (*at > end) break;
      now_ = std::max(now_, *at);
      eeprom_.AdvanceTo(now_);
      eeprom_.Observe(now_, scl_, Line(), kHz);
    }
    now_ = end;
  }
  bool Line() const { return sda_ && eeprom_.Sda(); }

  I2cEeprom& eeprom_;
  uint64_t now_ = 0;
  bool scl_ = true;
  bool sda_ = true;
};

TEST(Eeprom, APageWriteWrapsWithinItsPageAndTakesEffectAtTheStop) {
  I2cEeprom eeprom;
  Master bus(eeprom);
  ASSERT_TRUE(bus.Address(0x0130));  // the last 16 bytes of the page at $0100
  for (int k = 0; k < 20; ++k) ASSERT_TRUE(bus.Write(static_cast<uint8_t>(k)));
  EXPECT_EQ(eeprom.Bytes()[0x130], 0xFF);  // nothing before the stop
  bus.Stop();
  EXPECT_EQ(eeprom.Bytes()[0x130], 0);
  EXPECT_EQ(eeprom.Bytes()[0x13F], 15);
  EXPECT_EQ(eeprom.Bytes()[0x100], 16);  // wrapped to the page's start
  EXPECT_EQ(eeprom.Bytes()[0x103], 19);
  EXPECT_EQ(eeprom.Bytes()[0x140], 0xFF);  // the next page untouched
}

TEST(Eeprom, DuringTheWriteCycleNothingIsAcknowledgedAfterItPollingSucceeds) {
  I2cEeprom eeprom;
  Master bus(eeprom);
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> written;
  eeprom.OnWritten([&](uint32_t a, std::span<const uint8_t> b) { written.push_back({a, {b.begin(), b.end()}}); });
  ASSERT_TRUE(bus.Address(0x7FC0));
  ASSERT_TRUE(bus.Write(0x5A));
  bus.Stop();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].first, 0x7FC0u);
  EXPECT_EQ(written[0].second.size(), 64u);
  EXPECT_EQ(written[0].second[0], 0x5A);
  int polls = 0;
  for (;; ++polls) {
    bus.Start();
    if (bus.Write(0xA0)) break;
    ASSERT_LT(polls, 1000);
  }
  bus.Stop();
  // The write cycle of 5 ms, each poll 150 us (a start and nine bits, each
  // step 5 us).
  EXPECT_GE(polls, 33);
  EXPECT_LE(polls, 34);
}

TEST(Eeprom, ASequentialReadGoesOnThroughTheArrayAndWrapsAtItsEnd) {
  I2cEeprom eeprom;
  std::vector<uint8_t> content(kEepromBytes);
  for (size_t k = 0; k < content.size(); ++k) content[k] = static_cast<uint8_t>(k * 7 + k / 256);
  eeprom.Fill(content);
  Master bus(eeprom);
  const std::vector<uint8_t> read = bus.ReadAt(0x7FFE, 4);
  EXPECT_EQ(read, (std::vector<uint8_t>{content[0x7FFE], content[0x7FFF], content[0], content[1]}));
  EXPECT_EQ(bus.ReadAt(0x1234, 3), (std::vector<uint8_t>{content[0x1234], content[0x1235], content[0x1236]}));
}

TEST(Eeprom, WriteProtectedItAcknowledgesAndKeepsItsContent) {
  I2cEeprom eeprom;
  eeprom.SetWriteProtect(true);
  Master bus(eeprom);
  ASSERT_TRUE(bus.Address(0x0000));
  EXPECT_TRUE(bus.Write(0x12));
  bus.Stop();
  EXPECT_EQ(eeprom.Bytes()[0], 0xFF);
  EXPECT_EQ(bus.ReadAt(0, 1), std::vector<uint8_t>{0xFF});  // no write cycle either
}

TEST(Eeprom, AnotherDevicesAddressOrAStartWithoutStopWritesNothing) {
  I2cEeprom eeprom;
  Master bus(eeprom);
  bus.Start();
  EXPECT_FALSE(bus.Write(0xA2));  // A0 = 1: not this EEPROM
  bus.Stop();
  ASSERT_TRUE(bus.Address(0x0010));
  ASSERT_TRUE(bus.Write(0x77));
  bus.Start();  // a repeated start drops the write
  bus.Stop();
  EXPECT_EQ(eeprom.Bytes()[0x10], 0xFF);
  EXPECT_EQ(bus.ReadAt(0x10, 1), std::vector<uint8_t>{0xFF});
}

}  // namespace
}  // namespace owlet::sim
