#pragma once
// The serial port whose other end is the virtual Propeller, in the same
// process: the debugger's kernel link talks through it to the far end of
// the line (the kernel stand-in, or the whole chip on its board, with the
// program's own kernel), which follows the given clock (a VirtualClock in
// tests).

#include <deque>
#include <memory>

#include "core/clock.h"
#include "core/serial_port.h"
#include "sim/chip/serial_end.h"

namespace owlet::sim {

class SimSerialPort : public SerialPort {
public:
  SimSerialPort(SerialEnd& end, Clock& clock) : end_(end), clock_(clock) {}

  int BytesAvailable() override;
  int Read(uint8_t* buffer, int n) override;
  int Write(const uint8_t* data, int n) override;

private:
  // Runs the far end up to now and keeps what it has sent.
  void Collect();

  SerialEnd& end_;
  Clock& clock_;
  std::deque<uint8_t> received_;
};

// Opens the virtual Propeller as COM port comNr; every other number has no
// device behind it.
class SimSerialPortOpener : public SerialPortOpener {
public:
  SimSerialPortOpener(SerialEnd& end, Clock& clock, int comNr) : end_(end), clock_(clock), comNr_(comNr) {}

  std::unique_ptr<SerialPort> Open(int comNr) override;

private:
  SerialEnd& end_;
  Clock& clock_;
  int comNr_;
};

}  // namespace owlet::sim
