/*
 * Plays the device's end of a serial line without real waiting. A write is stored in sent and
 * handed to onWrite, where a test usually feeds the reply; fed bytes queue up with an arrival
 * time, and Read takes them once the virtual clock has reached it, moving that clock itself when
 * it has to wait. The opener gives the program a proxy it may destroy, while the scripted line and
 * its queue stay with the test.
 */
#include "tests/support/scripted_serial.h"

#include <algorithm>

#include "text/number_text.h"

namespace owlet::testing {

int ScriptedSerial::ArrivedCount() const {
  int n = 0;
  for (const Byte& b : incoming_) {
    // The queue keeps the order of feeding, so a byte that is not due yet also holds back those
    // behind it, as in Read.
    if (b.atUs > clock_.NowUs()) break;
    ++n;
  }
  return n;
}

int ScriptedSerial::BytesAvailable() { return gone ? 0 : ArrivedCount(); }

int ScriptedSerial::Read(uint8_t* buffer, int n) {
  if (gone || n <= 0) return 0;
  // The total limit is 10 ms for each byte asked for plus 100 ms: 140 ms for n = 4.
  const int64_t deadline = clock_.NowUs() + (int64_t{10} * n + 100) * 1000;
  int got = 0;
  int64_t last_byte = clock_.NowUs();
  while (true) {
    while (got < n && !incoming_.empty() && incoming_.front().atUs <= clock_.NowUs()) {
      buffer[got++] = incoming_.front().value;
      last_byte = incoming_.front().atUs;
      incoming_.pop_front();
    }
    if (got == n) return got;
    // Wait for the next byte within the time-outs: the total, and after the
    // first byte the gap between two bytes.
    int64_t give_up = deadline;
    // With n = 4 and a single byte arriving 5 ms after the start, the read gives up at 105 ms, not
    // 140, and returns 1.
    if (got > 0) give_up = std::min(give_up, last_byte + 100 * 1000);
    if (incoming_.empty() || incoming_.front().atUs > give_up) {
      clock_.AdvanceUs(give_up - clock_.NowUs());
      return got;
    }
    // Jumps to the next arrival; the loop then collects that byte and any others due at the same
    // moment. A byte due exactly at the limit still counts.
    clock_.AdvanceUs(incoming_.front().atUs - clock_.NowUs());
  }
}

int ScriptedSerial::Write(const uint8_t* data, int n) {
  if (gone) return 0;
  std::vector<uint8_t> bytes(data, data + n);
  // Stored before the callback runs, so onWrite already finds this write in sent and Packets().
  sent.insert(sent.end(), bytes.begin(), bytes.end());
  if (onWrite) onWrite(bytes);
  return n;
}

void ScriptedSerial::Feed(const std::vector<uint8_t>& bytes, int64_t delayUs) {
  for (uint8_t b : bytes) incoming_.push_back({b, clock_.NowUs() + delayUs});
}

void ScriptedSerial::FeedPaced(const std::vector<uint8_t>& bytes, int64_t usPerByte) {
  int64_t at = clock_.NowUs();
  for (uint8_t b : bytes) {
    // The first byte takes an interval too: with 100 us per byte, two bytes arrive at 100 and 200
    // us from now.
    at += usPerByte;
    incoming_.push_back({b, at});
  }
}

std::vector<std::string> ScriptedSerial::Packets() const {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < sent.size()) {
    // A packet is 0x05, a letter with its top bit set, then the value's low and high byte: 05 F2
    // 0C 01 reads as "r 10C". A packet cut short falls through and shows as raw bytes.
    if (sent[i] == 0x05 && i + 3 < sent.size() && (sent[i + 1] & 0x80) != 0) {
      const uint32_t value = sent[i + 2] | uint32_t{sent[i + 3]} << 8;
      // PadLeft also cuts, so the width grows with the value: 0xC shows as "00C", and 0x10AB keeps
      // its four digits.
      out.push_back(std::string(1, static_cast<char>(sent[i + 1] & 0x7F)) + " " + PadLeft(HexLong(value), std::max<int>(3, static_cast<int>(HexLong(value).size()))));
      i += 4;
    } else {
      out.push_back("raw " + Hex(sent[i], 2));
      i += 1;
    }
  }
  return out;
}

namespace {

// The program owns its port handle; the test keeps the line.
class Proxy : public SerialPort {
public:
  // The count follows the proxy's lifetime, so a test sees whether the program let go of its port.
  // The line and the opener must outlive the proxy, which refers to both.
  Proxy(ScriptedSerial& line, int& openCount) : line_(line), open_count_(openCount) { ++open_count_; }
  ~Proxy() override { --open_count_; }
  int BytesAvailable() override { return line_.BytesAvailable(); }
  int Read(uint8_t* buffer, int n) override { return line_.Read(buffer, n); }
  int Write(const uint8_t* data, int n) override { return line_.Write(data, n); }

private:
  ScriptedSerial& line_;
  int& open_count_;
};

}  // namespace

std::unique_ptr<SerialPort> ScriptedOpener::Open(int comNr) {
  // Noted before the check, so failed attempts are listed too. Reopening reaches the same line,
  // with its unread bytes still queued.
  requests.push_back(comNr);
  if (device == nullptr) return nullptr;
  return std::make_unique<Proxy>(*device, openCount);
}

}  // namespace owlet::testing
