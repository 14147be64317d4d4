#include "sim/link/pty_server.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>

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
  // While the far end holds all it can, what the debugger writes stays in
  // the pseudo-terminal, whose writer then waits.
  pollfd fds[2] = {{link_.MasterFd(), 0, 0}, {link_.WatchFd(), POLLIN, 0}};
  if (end_.Room() > 0) fds[0].events |= POLLIN;
  if (!outbox_.empty()) fds[0].events |= POLLOUT;
  poll(fds, link_.WatchFd() >= 0 ? 2 : 1, timeoutMs);
  const int64_t roundEndUs = clock_.NowUs() + kRoundUs;
  const TimeLeft timeLeft = [&] { return clock_.NowUs() < roundEndUs; };
  end_.AdvanceWithin(clock_.NowUs(), timeLeft);
  if (fds[1].revents & POLLIN) link_.TakeOpensAndCloses();
  link_.Sample();
  FollowDtr();
  if (fds[0].revents & POLLIN) ReadFromDebugger();
  end_.AdvanceWithin(clock_.NowUs(), timeLeft);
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
  const size_t room = static_cast<size_t>(std::max(0, end_.Room()));
  if (room == 0) return;
  ssize_t n = read(link_.MasterFd(), buffer, std::min(sizeof buffer, room));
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
