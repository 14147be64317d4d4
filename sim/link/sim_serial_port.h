#pragma once
// The serial port whose other end is the virtual Propeller, in the same
// process: the debugger's kernel link talks to the kernel stand-in or to a
// booted chip through it, and that end follows the given clock (a
// VirtualClock in tests).

#include <memory>

#include "core/clock.h"
#include "core/serial_port.h"
#include "sim/board/serial_end.h"

namespace owlet::sim {

class SimSerialPort : public SerialPort {
public:
  SimSerialPort(SerialEnd& end, Clock& clock) : end_(end), clock_(clock) {}

  int BytesAvailable() override;
  int Read(uint8_t* buffer, int n) override;
  int Write(const uint8_t* data, int n) override;
  bool SetModemLine(ModemLine line, bool asserted) override;

private:
  SerialEnd& end_;
  Clock& clock_;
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
