#pragma once
// The serial port whose other end is the virtual Propeller, in the same
// process: the debugger's kernel link talks to a KernelEngine through it, and
// the engine follows the given clock (a VirtualClock in tests).

#include <memory>

#include "core/clock.h"
#include "core/serial_port.h"
#include "sim/chip/kernel_engine.h"

namespace owlet::sim {

class SimSerialPort : public SerialPort {
public:
  SimSerialPort(KernelEngine& engine, Clock& clock) : engine_(engine), clock_(clock) {}

  int BytesAvailable() override;
  int Read(uint8_t* buffer, int n) override;
  int Write(const uint8_t* data, int n) override;

private:
  KernelEngine& engine_;
  Clock& clock_;
};

// Opens the virtual Propeller as COM port comNr; every other number has no
// device behind it.
class SimSerialPortOpener : public SerialPortOpener {
public:
  SimSerialPortOpener(KernelEngine& engine, Clock& clock, int comNr)
      : engine_(engine), clock_(clock), comNr_(comNr) {}

  std::unique_ptr<SerialPort> Open(int comNr) override;

private:
  KernelEngine& engine_;
  Clock& clock_;
  int comNr_;
};

}  // namespace owlet::sim
