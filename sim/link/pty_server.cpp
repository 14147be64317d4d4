#include "sim/link/pty_server.h"

#include <poll.h>
#include <unistd.h>

namespace owlet::sim {

namespace {
// About what a serial driver's input queue holds; older bytes are lost.
constexpr size_t kOutboxLimit = 64 * 1024;
}  // namespace

void PtyServer::ServeOnce(int timeoutMs) {
  pollfd fds[2] = {{link_.MasterFd(), POLLIN, 0}, {link_.WatchFd(), POLLIN, 0}};
  if (!outbox_.empty()) fds[0].events |= POLLOUT;
  poll(fds, link_.WatchFd() >= 0 ? 2 : 1, timeoutMs);
  end_.AdvanceTo(clock_.NowUs());
  if (fds[1].revents & POLLIN) link_.TakeOpensAndCloses();
  link_.Sample();
  FollowDtr();
  if (fds[0].revents & POLLIN) ReadFromDebugger();
  end_.AdvanceTo(clock_.NowUs());
  WriteToDebugger();
}

void PtyServer::FollowDtr() {
  if (link_.TakeDtrDrop() && dtr_) {
    dtr_ = false;
    end_.SetDtr(false);
  }
  const bool dtr = link_.Dtr();
  if (dtr == dtr_) return;
  dtr_ = dtr;
  end_.SetDtr(dtr);
}

void PtyServer::ReadFromDebugger() {
  uint8_t buffer[4096];
  ssize_t n = read(link_.MasterFd(), buffer, sizeof buffer);
  if (n > 0) end_.Receive(buffer, static_cast<int>(n));
}

void PtyServer::WriteToDebugger() {
  uint8_t buffer[4096];
  for (int n; (n = end_.Take(buffer, sizeof buffer)) > 0;)
    outbox_.insert(outbox_.end(), buffer, buffer + n);
  if (outbox_.size() > kOutboxLimit)
    outbox_.erase(outbox_.begin(), outbox_.end() - static_cast<std::ptrdiff_t>(kOutboxLimit));
  if (outbox_.empty()) return;
  ssize_t written = write(link_.MasterFd(), outbox_.data(), outbox_.size());
  if (written > 0) outbox_.erase(outbox_.begin(), outbox_.begin() + written);
}

}  // namespace owlet::sim
