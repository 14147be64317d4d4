#include "sim/link/pty_server.h"

#include <poll.h>
#include <unistd.h>

namespace owlet::sim {

namespace {
// About what a serial driver's input queue holds; older bytes are lost.
constexpr size_t kOutboxLimit = 64 * 1024;
// The wall-clock time a round gives the far end's chip. A chip slower than
// real time gets this much and falls behind; the line is served again after
// it, so a byte from the debugger waits about this long at most.
constexpr int64_t kRoundUs = 10'000;
}  // namespace

void PtyServer::ServeOnce(int timeoutMs) {
  pollfd fds[2] = {{link_.MasterFd(), POLLIN, 0}, {link_.CloseWatchFd(), POLLIN, 0}};
  if (!outbox_.empty()) fds[0].events |= POLLOUT;
  poll(fds, link_.CloseWatchFd() >= 0 ? 2 : 1, timeoutMs);
  const int64_t roundEndUs = clock_.NowUs() + kRoundUs;
  const TimeLeft timeLeft = [&] { return clock_.NowUs() < roundEndUs; };
  end_.AdvanceWithin(clock_.NowUs(), timeLeft);
  if (fds[1].revents & POLLIN) link_.OnSlaveClosed();
  if (fds[0].revents & POLLIN) ReadFromDebugger();
  end_.AdvanceWithin(clock_.NowUs(), timeLeft);
  WriteToDebugger();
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
