#include "sim/link/port_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace owlet::sim {

namespace {

// Opening and locking are two steps: a holder that ends between them removes
// the file, and the lock taken is then on a file nobody else finds.
constexpr int kLockTries = 10;
// The file holds two short lines; anything longer was not written by us.
constexpr size_t kMaxText = 512;

std::string Text(int fd) {
  char buffer[kMaxText];
  const ssize_t n = pread(fd, buffer, sizeof buffer, 0);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// Line `index` of the text, without its line end.
std::string Line(const std::string& text, int index) {
  size_t begin = 0;
  for (int i = 0; i < index && begin != std::string::npos; ++i) {
    begin = text.find('\n', begin);
    if (begin != std::string::npos) ++begin;
  }
  if (begin == std::string::npos || begin >= text.size()) return {};
  return text.substr(begin, text.find('\n', begin) - begin);
}

bool SameFile(int fd, const std::string& path) {
  struct stat open{};
  struct stat named{};
  return fstat(fd, &open) == 0 && stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

}  // namespace

bool PortLock::Take(const std::string& linkPath, std::string& error) {
  Release();
  const std::string path = linkPath + ".lock";
  for (int attempt = 0; attempt < kLockTries; ++attempt) {
    // Not through a link: the file is ours to lock, not one a link names.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      error = "cannot create the lock file " + path + ": " + std::strerror(errno);
      return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int reason = errno;
      const std::string holder = Line(Text(fd), 0);
      close(fd);
      if (reason != EWOULDBLOCK) {
        error = "cannot lock " + path + ": " + std::strerror(reason);
      } else {
        error = linkPath + " is served by another owlet-sim" + (holder.empty() ? "" : " (process " + holder + ")") +
                "; choose another port with --port";
      }
      return false;
    }
    if (!SameFile(fd, path)) {
      close(fd);
      continue;
    }
    fd_ = fd;
    path_ = path;
    previousTerminal_ = Line(Text(fd), 1);
    return true;
  }
  error = "cannot lock " + path + ": it keeps being replaced";
  return false;
}

// Without the names the lock still works; only a later simulator's test of
// a leftover link falls back to whether its terminal still exists.
void PortLock::Claim(const std::string& terminal) {
  if (fd_ < 0) return;
  const std::string text = std::to_string(getpid()) + '\n' + terminal + '\n';
  if (ftruncate(fd_, 0) == 0) (void)!pwrite(fd_, text.data(), text.size(), 0);
}

void PortLock::Release() {
  if (fd_ < 0) return;
  if (SameFile(fd_, path_)) unlink(path_.c_str());
  close(fd_);
  fd_ = -1;
  path_.clear();
  previousTerminal_.clear();
}

}  // namespace owlet::sim
