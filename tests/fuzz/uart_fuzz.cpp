// The serial line's two ends on any host bytes at any pace: the PC's
// transmitter drives a line that the receiver decodes, with bytes queued at
// chosen clocks or streamed from a source, and the chip's clock rate
// changing between steps. Whatever comes, nothing fails badly, a stream
// never holds more than it may, and on a line with enough clocks to a bit
// every byte arrives as it was sent, in order.
//
// Input:
//   1 byte   the baud rate (kBauds, modulo its size); bit 7: the bytes are
//            streamed from a source (the second half of the input) instead
//            of sent
//   then, until the input (or its first half) ends, steps of
//   1 byte   what happens: 0 send, 1 change the clock rate, else let time pass
//   send: 1 byte n, then n bytes, queued at the current clock
//   rate: 1 byte, the clock rate (kClockRates, modulo its size)
//   time: 2 bytes, that many hundreds of clocks pass

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/board/uart.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_input.h"

using owlet::fuzz::Input;
using owlet::fuzz::Require;
using namespace owlet::sim;

namespace {

constexpr uint32_t kBauds[] = {300, 9'600, 115'200, 230'400, 1'000'000, 3'000'000};
// RCSLOW, RCFAST, the examples' 80 MHz, the fastest a chip is run at.
constexpr uint64_t kClockRates[] = {20'000, 12'000'000, 80'000'000, 100'000'000};
// Below this many clocks to a bit the receiver cannot tell the bits apart.
constexpr uint64_t kFewestClocksPerBit = 8;

// The line from one end to the other: every level change the transmitter
// makes up to `until` reaches the receiver at its clock.
void RunLine(UartTransmitter& tx, UartReceiver& rx, uint64_t& clock, uint64_t until, uint64_t hz) {
  for (std::optional<uint64_t> next; (next = tx.NextChange(hz)) && *next <= until;) {
    Require(*next >= clock, "the line never changes in the past");
    clock = *next;
    tx.AdvanceTo(clock, hz);
    rx.Observe(clock, tx.Level(), hz);
  }
  clock = until;
  tx.AdvanceTo(clock, hz);
  rx.AdvanceTo(clock);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t setup = size > 0 ? data[0] : 0;
  const uint32_t baud = kBauds[(setup & 0x7F) % std::size(kBauds)];
  const bool streamed = setup & 0x80;
  const size_t steps = streamed ? size / 2 : size;
  Input in(data + std::min<size_t>(size, 1), steps - std::min<size_t>(steps, 1));
  Input source(data + steps, size - steps);
  UartTransmitter tx(baud);
  UartReceiver rx(baud);
  uint64_t clock = 0;
  uint64_t hz = kClockRates[2];
  uint64_t fastestHz = hz;  // whose frames are the longest in clocks
  bool readable = hz / baud >= kFewestClocksPerBit;
  std::vector<uint8_t> sent;
  if (streamed) {
    tx.Stream(
        [&source, &sent](uint8_t* buffer, size_t n) {
          const size_t got = source.Take(buffer, n);
          sent.insert(sent.end(), buffer, buffer + got);
          return got;
        },
        clock);
  }
  while (!in.AtEnd()) {
    const uint8_t step = in.Byte();
    if (step == 0 && !streamed) {
      uint8_t bytes[256];
      const size_t n = in.Take(bytes, in.Byte());
      tx.Send({bytes, n}, clock);
      sent.insert(sent.end(), bytes, bytes + n);
    } else if (step == 1) {
      hz = kClockRates[in.Byte() % std::size(kClockRates)];
      fastestHz = std::max(fastestHz, hz);
      readable = readable && hz / baud >= kFewestClocksPerBit;
    } else {
      const uint64_t hundreds = in.Byte() | uint64_t{in.Byte()} << 8;
      RunLine(tx, rx, clock, clock + 100 * hundreds, hz);
    }
    Require(tx.Queued() <= (streamed ? UartTransmitter::kStreamAhead : sent.size()),
            "the transmitter holds no more than it was given, a stream no more than its share");
  }
  // Until every byte still waiting or in the source has gone, and the last
  // one's stop bit has been read, at whichever rate its frame began.
  const uint64_t frameClocks = 11 * (fastestHz / baud + 1);
  while (tx.NextChange(hz)) RunLine(tx, rx, clock, clock + frameClocks * UartTransmitter::kStreamAhead, hz);
  RunLine(tx, rx, clock, clock + 2 * frameClocks, hz);
  std::vector<uint8_t> received(static_cast<size_t>(rx.Available()));
  Require(rx.Take(received.data(), static_cast<int>(received.size())) == static_cast<int>(received.size()),
          "the receiver gives what it says it has");
  if (readable) Require(received == sent, "every byte sent arrives as it was sent, in order");
  return 0;
}
