#include "sim/link/sim_serial_port.h"

#include <algorithm>

namespace owlet::sim {

namespace {
constexpr int64_t kInterByteUs = 100'000;
constexpr int64_t kPerByteUs = 10'000;
constexpr int64_t kTotalExtraUs = 100'000;
}  // namespace

int SimSerialPort::BytesAvailable() {
  end_.AdvanceTo(clock_.NowUs());
  return end_.Available();
}

int SimSerialPort::Read(uint8_t* buffer, int n) {
  if (n <= 0) return 0;
  int64_t start = clock_.NowUs();
  int64_t lastByte = start;
  int64_t total = kPerByteUs * n + kTotalExtraUs;
  int got = 0;
  for (;;) {
    end_.AdvanceTo(clock_.NowUs());
    int taken = end_.Take(buffer + got, n - got);
    int64_t now = clock_.NowUs();
    if (taken > 0) lastByte = now;
    got += taken;
    if (got == n || now - lastByte >= kInterByteUs || now - start >= total) return got;
    clock_.SleepMs(1);
  }
}

// A far end that holds no more takes no more, as a real port's write that
// times out.
int SimSerialPort::Write(const uint8_t* data, int n) {
  if (n <= 0) return 0;
  end_.AdvanceTo(clock_.NowUs());
  const int taken = std::min(n, end_.Room());
  end_.Receive(data, taken);
  return taken;
}

// The board wires DTR to the chip's reset and leaves RTS unconnected.
bool SimSerialPort::SetModemLine(ModemLine line, bool asserted) {
  end_.AdvanceTo(clock_.NowUs());
  if (line == ModemLine::kDtr) end_.SetDtr(asserted);
  return true;
}

std::unique_ptr<SerialPort> SimSerialPortOpener::Open(int comNr) {
  if (comNr != comNr_) return nullptr;
  return std::make_unique<SimSerialPort>(end_, clock_);
}

}  // namespace owlet::sim
