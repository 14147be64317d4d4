// The serial line's two ends, timed in chip clocks: the edges the
// transmitter puts on the chip's receive pin, and what the receiver makes
// of the chip's transmit pin, with a wire between them or a hand-drawn
// waveform.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "sim/board/uart.h"

namespace owlet::sim {
namespace {

using Edges = std::vector<std::pair<uint64_t, bool>>;

// Runs the transmitter to its end, recording each change of its line.
Edges Drain(UartTransmitter& tx, uint64_t clockHz) {
  Edges edges;
  while (auto at = tx.NextChange(clockHz)) {
    tx.AdvanceTo(*at, clockHz);
    edges.emplace_back(*at, tx.Level());
  }
  return edges;
}

std::vector<uint8_t> Received(UartReceiver& rx) {
  std::vector<uint8_t> bytes(static_cast<size_t>(rx.Available()));
  rx.Take(bytes.data(), static_cast<int>(bytes.size()));
  return bytes;
}

TEST(Uart, TheTransmitterPutsEachBitAtItsClock) {
  UartTransmitter tx;
  const uint8_t bytes[] = {0x55, 0xF0};
  tx.Send(bytes, 1000);
  // 80 MHz / 115200 = 694.44 clocks a bit; bit k begins k * 694.44 clocks
  // after the start bit, rounded down. $55 changes at every bit; $F0 begins
  // at the end of $55's one stop bit.
  const Edges want = {{1000, false}, {1694, true}, {2388, false}, {3083, true}, {3777, false},
                      {4472, true},  {5166, false}, {5861, true}, {6555, false}, {7250, true},
                      {7944, false}, {11416, true}};
  EXPECT_EQ(Drain(tx, 80'000'000), want);
  EXPECT_TRUE(tx.Level());
}

TEST(Uart, ABytePassesTheLineWhenItIsFreeAndNotBeforeItWasSent) {
  UartTransmitter tx;
  const uint8_t first[] = {0x00};
  const uint8_t second[] = {0xFF};
  tx.Send(first, 0);
  tx.AdvanceTo(100, 80'000'000);
  EXPECT_FALSE(tx.Level());
  tx.Send(second, 200);  // the line is busy until 6944
  EXPECT_EQ(Drain(tx, 80'000'000), (Edges{{6250, true}, {6944, false}, {7638, true}}));
  tx.Send(first, 50'000);  // long after the line went idle
  EXPECT_EQ(tx.NextChange(80'000'000), 50'000u);
}

struct Line {
  uint64_t clockHz;
  uint32_t baud;
};

TEST(Uart, EveryByteCrossesTheWireAtEachRate) {
  const Line lines[] = {{80'000'000, 115200}, {12'000'000, 115200}, {80'000'000, 9600},
                        {5'000'000, 1'000'000}, {104'000'000, 230400}, {20'000, 300}};
  std::vector<uint8_t> all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<uint8_t>(b));
  for (const Line& line : lines) {
    UartTransmitter tx(line.baud);
    UartReceiver rx(line.baud);
    tx.Send(all, 123);
    for (const auto& [clock, level] : Drain(tx, line.clockHz)) rx.Observe(clock, level, line.clockHz);
    rx.AdvanceTo(~0ull);
    EXPECT_EQ(Received(rx), all) << line.clockHz << " Hz, " << line.baud << " baud";
  }
}

// A waveform drawn in bit times of the given length (in clocks), as a
// program on the chip makes it with its own rounding: segments of a level
// held for a number of bits.
void Draw(UartReceiver& rx, uint64_t& clock, double bitClocks, const std::vector<std::pair<bool, double>>& segments) {
  double t = static_cast<double>(clock);
  for (const auto& [level, bits] : segments) {
    rx.Observe(static_cast<uint64_t>(std::llround(t)), level, 80'000'000);
    t += bits * bitClocks;
  }
  clock = static_cast<uint64_t>(std::llround(t));
}

// The segments of one frame: start bit, eight data bits, stop bits.
std::vector<std::pair<bool, double>> Frame(uint8_t byte, double stopBits = 1) {
  std::vector<std::pair<bool, double>> s = {{false, 1}};
  for (int i = 0; i < 8; ++i) s.push_back({static_cast<bool>((byte >> i) & 1), 1});
  s.push_back({true, stopBits});
  return s;
}

TEST(Uart, TheReceiverTakesTwoStopBitsAndAClockSomePercentOff) {
  for (double bit : {694.44, 694.0, 694.44 * 1.03, 694.44 * 0.97}) {
    UartReceiver rx;
    uint64_t clock = 500;
    for (int byte : {0x41, 0x00, 0xFF, 0x96}) Draw(rx, clock, bit, Frame(static_cast<uint8_t>(byte), 2));
    for (int byte : {0x0D, 0x0A}) Draw(rx, clock, bit, Frame(static_cast<uint8_t>(byte), 1));
    rx.AdvanceTo(clock);
    EXPECT_EQ(Received(rx), (std::vector<uint8_t>{0x41, 0x00, 0xFF, 0x96, 0x0D, 0x0A})) << bit;
  }
}

TEST(Uart, TheReceiverDropsAFramingErrorAndAGlitch) {
  const double bit = 694.44;
  UartReceiver rx;
  uint64_t clock = 0;
  // $33 whose stop bit is low: dropped; the line stays low for three bits
  // more, which starts nothing, then the next byte comes through.
  auto broken = Frame(0x33);
  broken.back() = {false, 4};
  broken.push_back({true, 2});
  Draw(rx, clock, bit, broken);
  Draw(rx, clock, bit, Frame(0x5A));
  // A low pulse shorter than half a bit is no start bit.
  Draw(rx, clock, bit, {{false, 0.3}, {true, 12}});
  Draw(rx, clock, bit, Frame(0xA5));
  rx.AdvanceTo(clock);
  EXPECT_EQ(Received(rx), (std::vector<uint8_t>{0x5A, 0xA5}));
}

TEST(Uart, AByteIsThereOnceItsStopBitHasBeenRead) {
  UartReceiver rx;
  uint64_t clock = 0;
  Draw(rx, clock, 694.44, Frame(0x31));
  // The stop bit's middle is 9.5 bits after the start.
  rx.AdvanceTo(6597);
  EXPECT_EQ(rx.Available(), 0);
  rx.AdvanceTo(6598);
  EXPECT_EQ(Received(rx), (std::vector<uint8_t>{0x31}));
}

}  // namespace
}  // namespace owlet::sim
