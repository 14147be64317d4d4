#pragma once
// The virtual Propeller's serial device: a pseudo-terminal whose slave is
// linked as COM<n> in a folder, so the debugger started there finds it by its
// COM number. The simulator keeps a slave descriptor of its own open, so the
// master never sees a hangup while the debugger closes and reopens the port.
//
// A pseudo-terminal has no modem lines; its DTR is modelled on a serial
// port's: raised while a program holds the port open, unless that program
// hangs the line up by setting the output speed to 0 (B0, which drops DTR on
// a serial device too); dropped when the last program closes it with HUPCL
// set, kept as it stood when HUPCL is clear. It starts raised, as a port a
// program left open.

#include <string>

#include "sim/link/port_lock.h"

namespace owlet::sim {

class PtyLink {
public:
  PtyLink() = default;
  PtyLink(const PtyLink&) = delete;
  PtyLink& operator=(const PtyLink&) = delete;
  ~PtyLink() { Close(); }

  // Creates the pseudo-terminal and the link dir/COM<comNr>, and holds the
  // port's lock file (PortLock) while it is open. Refuses a port another
  // live simulator holds, and to replace anything there except a stale link
  // of its own kind (a symbolic link into /dev/pts whose device is gone, or
  // that a simulator no longer alive made). On failure returns false and
  // sets error.
  bool Open(const std::string& dir, int comNr, std::string& error);
  // Removes the link (when it is still ours) and closes the pseudo-terminal.
  void Close();

  int MasterFd() const { return master_; }
  // Becomes readable when some process opens or closes the slave.
  int WatchFd() const { return watch_; }
  // Takes the opens and closes that WatchFd reported. The debugger sets
  // exclusive use when it opens the port; a pseudo-terminal keeps that after
  // it closes, so it is lifted again on every close.
  void TakeOpensAndCloses();
  // Reads the line's settings as its users left them (the output speed,
  // HUPCL): called often, so a close finds the settings its program had.
  void Sample();
  // The DTR line as the port's users leave it now, and whether a close
  // dropped it since the last call (it may be up again by now).
  bool Dtr() const { return !hungUp_ && (users_ > 0 || dtrKept_); }
  bool TakeDtrDrop();

  const std::string& LinkPath() const { return linkPath_; }
  const std::string& SlavePath() const { return slavePath_; }

private:
  int master_ = -1;
  int slave_ = -1;
  int watch_ = -1;
  int users_ = 0;          // programs that hold the slave open, but us
  bool dtrKept_ = true;    // DTR while nobody holds it
  bool dtrDropped_ = false;
  bool hungUp_ = false;    // the output speed is 0
  bool hupcl_ = true;      // the last close drops DTR
  std::string slavePath_;
  std::string linkPath_;
  PortLock lock_;
};

// Raw mode, 115200 baud, 8 data bits, 2 stop bits, no parity: the line the
// debugger expects.
bool SetSerialLine(int fd);

}  // namespace owlet::sim
