#pragma once
// The serial device of a COM port on Linux, through termios: raw, 115200
// baud, 8 data bits, 2 stop bits, no parity, RTS held off, DTR kept as it
// is when the port closes, used by this program alone. Time-outs are kept
// with poll().

#include <memory>
#include <string>

#include "core/serial_port.h"

namespace owlet {

class PosixSerialPort : public SerialPort {
public:
  // nullptr when the device cannot be opened, is in use, or refuses the line
  // settings; problem, when given, then says which of them, for the user.
  static std::unique_ptr<PosixSerialPort> Open(const std::string& path, std::string* problem = nullptr);
  ~PosixSerialPort() override;
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;

  int BytesAvailable() override;
  int Read(uint8_t* buffer, int n) override;
  int Write(const uint8_t* data, int n) override;
  // A pseudo-terminal has no modem lines: DTR there is the line's hang-up,
  // the output speed 0 (B0), which drops DTR on a serial device as well and
  // which owlet-sim takes for DTR.
  bool SetModemLine(ModemLine line, bool asserted) override;

private:
  explicit PosixSerialPort(int fd) : fd_(fd) {}
  // The device went away (adapter pulled, the other end of a pseudo-terminal
  // closed): from now on nothing arrives and nothing is sent.
  void Vanished() { gone_ = true; }

  int fd_;
  bool gone_ = false;
};

// COM port n is the device "COM<n>" in the current directory when one exists
// there (typically a link to the real device), otherwise /dev/ttyUSB<n-1>.
class PosixSerialPortOpener : public SerialPortOpener {
public:
  std::unique_ptr<SerialPort> Open(int comNr) override;
  std::string DeviceName(int comNr) override { return DevicePath(comNr); }
  std::string OpenProblem() override { return problem_; }
  static std::string DevicePath(int comNr);

private:
  std::string problem_;
};

}  // namespace owlet
