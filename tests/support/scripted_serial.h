#pragma once
// A serial line for tests: it records every byte the program writes and
// plays back the replies the test gives it, on the virtual clock, with the
// read time-outs of the real line.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/serial_port.h"
#include "core/virtual_clock.h"

namespace owlet::testing {

class ScriptedSerial : public SerialPort {
public:
  explicit ScriptedSerial(VirtualClock& clock) : clock_(clock) {}

  int BytesAvailable() override;
  int Read(uint8_t* buffer, int n) override;
  int Write(const uint8_t* data, int n) override;

  // The bytes arrive delayUs after now, all at once.
  void Feed(const std::vector<uint8_t>& bytes, int64_t delayUs = 0);
  // The bytes arrive one every usPerByte from now, as a line would bring them.
  void FeedPaced(const std::vector<uint8_t>& bytes, int64_t usPerByte);
  // Bytes fed but not yet read (arrived or not).
  int Pending() const { return static_cast<int>(incoming_.size()); }

  // Called after each write with the bytes of that write: a test answers
  // requests here.
  std::function<void(const std::vector<uint8_t>&)> onWrite;

  // Every byte written, in order, and the same as readable lines: a packet
  // shows as its letter and value ("r 10C"), a lone byte as "raw 00".
  std::vector<uint8_t> sent;
  std::vector<std::string> Packets() const;

  // The device went away: nothing arrives any more, writes fail.
  bool gone = false;

private:
  struct Byte {
    uint8_t value;
    int64_t atUs;
  };
  int ArrivedCount() const;

  VirtualClock& clock_;
  std::deque<Byte> incoming_;
};

// Opens the one scripted line for every COM number, or fails when there is
// none; remembers the numbers asked for.
class ScriptedOpener : public SerialPortOpener {
public:
  std::unique_ptr<SerialPort> Open(int comNr) override;

  ScriptedSerial* device = nullptr;
  std::vector<int> requests;
  int openCount = 0;  // ports open right now
};

}  // namespace owlet::testing
