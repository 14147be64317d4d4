#pragma once
// The virtual Propeller's serial device: a pseudo-terminal whose slave is
// linked as COM<n> in a folder, so the debugger started there finds it by its
// COM number. The simulator keeps a slave descriptor of its own open, so the
// master never sees a hangup while the debugger closes and reopens the port.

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
  // Becomes readable when some process closes the slave.
  int CloseWatchFd() const { return watch_; }
  // The debugger sets exclusive use when it opens the port; a pseudo-terminal
  // keeps that after it closes, so it is lifted again on every close.
  void OnSlaveClosed();

  const std::string& LinkPath() const { return linkPath_; }
  const std::string& SlavePath() const { return slavePath_; }

private:
  int master_ = -1;
  int slave_ = -1;
  int watch_ = -1;
  std::string slavePath_;
  std::string linkPath_;
  PortLock lock_;
};

// Raw mode, 115200 baud, 8 data bits, 2 stop bits, no parity: the line the
// debugger expects.
bool SetSerialLine(int fd);

}  // namespace owlet::sim
