#pragma once
// Who serves COM<n> in a folder: a lock file beside the link, "COM<n>.lock",
// held locked (flock) by the live simulator that made the link and naming
// its process and the terminal the link leads to. The lock ends with its
// holder, however that ends, so a link left by a simulator that was killed
// can be told from a live one even once the terminal's name has been given
// to another simulator.

#include <string>

namespace owlet::sim {

class PortLock {
public:
  PortLock() = default;
  PortLock(const PortLock&) = delete;
  PortLock& operator=(const PortLock&) = delete;
  ~PortLock() { Release(); }

  // Takes the lock of the link at linkPath. False with a reason in error when
  // a live simulator holds it or the file cannot be made.
  bool Take(const std::string& linkPath, std::string& error);
  // The terminal the previous holder's link led to ("" when none was named).
  const std::string& PreviousTerminal() const { return previousTerminal_; }
  // Names this process and the terminal its link leads to.
  void Claim(const std::string& terminal);
  // Removes the lock file and lets the lock go.
  void Release();

private:
  int fd_ = -1;
  std::string path_;
  std::string previousTerminal_;
};

}  // namespace owlet::sim
