#pragma once
// The serial line to the debug kernel, as the kernel link sees it.
// Implementations: the POSIX serial device (core/posix/posix_serial_port), the
// in-process virtual Propeller (sim/link/sim_serial_port) and the scripted
// test double.

#include <cstdint>
#include <memory>
#include <string>

namespace owlet {

// The modem control lines a port drives, which boards wire to the chip's
// reset.
enum class ModemLine { kDtr, kRts };

class SerialPort {
public:
  virtual ~SerialPort() = default;

  // Number of received bytes waiting to be read. Asking also clears any error
  // state of the line (framing, overrun) without reporting it. A line whose
  // device has gone away reports 0.
  virtual int BytesAvailable() = 0;

  // Reads up to n bytes into buffer and returns how many were read. Waits as
  // the line's read time-outs allow: at most 100 ms between two bytes, and at
  // most 10 ms per byte asked for plus 100 ms in all.
  virtual int Read(uint8_t* buffer, int n) = 0;

  // Writes n bytes and returns how many were written (at most 100 ms per byte
  // plus 10 ms in all).
  virtual int Write(const uint8_t* data, int n) = 0;

  // Asserts or drops a modem control line once what was written has gone
  // out; false when the device has no such line to drive.
  virtual bool SetModemLine(ModemLine /*line*/, bool /*asserted*/) { return false; }
};

// Opens the serial device of a COM port number.
class SerialPortOpener {
public:
  virtual ~SerialPortOpener() = default;
  // nullptr when the device does not exist, cannot be opened or refuses the
  // line settings.
  virtual std::unique_ptr<SerialPort> Open(int comNr) = 0;

  // The device a COM port number names here, as the user finds it.
  virtual std::string DeviceName(int comNr) { return "COM" + std::to_string(comNr); }

  // What the last Open that gave nullptr tried and why it failed, in words
  // for the user; empty when nothing more is known.
  virtual std::string OpenProblem() { return {}; }
};

}  // namespace owlet
