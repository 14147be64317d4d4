#pragma once
// A pseudo-terminal whose master side the test plays as the chip: the
// program opens the other side as its serial device.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace owlet::testing {

struct PtyChip {
  int master = -1;
  std::string device;

  PtyChip() {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    const char* name = ptsname(master);
    if (name != nullptr) device = name;
  }
  ~PtyChip() { Remove(); }
  PtyChip(const PtyChip&) = delete;
  PtyChip& operator=(const PtyChip&) = delete;

  // The chip goes away, as a pulled adapter does.
  void Remove() {
    if (master >= 0) close(master);
    master = -1;
  }

  // Sends what the line takes now; a full line drops the rest, as noise would
  // be lost.
  void Send(const std::vector<uint8_t>& bytes) {
    if (master >= 0 && !bytes.empty()) (void)!write(master, bytes.data(), bytes.size());
  }

  // Drops what the program has sent, so its writes never wait on a full line.
  void Drain() {
    uint8_t buffer[4096];
    while (master >= 0 && read(master, buffer, sizeof buffer) > 0) {
    }
  }
};

}  // namespace owlet::testing
