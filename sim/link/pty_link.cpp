/*
 * Creates a pseudo-terminal, publishes it under a COM<n> link and follows what programs do with
 * its slave end. Open takes the port lock first and makes the link last, so whoever finds the link
 * finds a line already set up. inotify events keep the count of programs that have the terminal
 * open, and Sample keeps the line settings that decide what becomes of DTR when the last of them
 * closes it.
 */
#include "sim/link/pty_link.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace owlet::sim {

namespace {

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

std::string ReadLink(const std::string& path) {
  char target[4096];
  ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
  return n < 0 ? std::string() : std::string(target, static_cast<size_t>(n));
}

// Nothing there, or a link into /dev/pts left by a simulator that has gone:
// its terminal no longer exists, or it is the one the lock file, now free,
// says its link led to (the system may since have given that name to a
// live terminal of someone else's).
bool MayTakeLinkPath(const std::string& path, const std::string& previousTerminal, std::string& error) {
  // lstat looks at the link itself, so a link whose target is gone still counts as present.
  struct stat st{};
  if (lstat(path.c_str(), &st) != 0) return true;
  std::string target = S_ISLNK(st.st_mode) ? ReadLink(path) : std::string();
  struct stat dev{};
  // A plain file or folder leaves target empty, which fails the prefix test, so it is never
  // removed.
  bool stale = target.rfind("/dev/pts/", 0) == 0 && (stat(target.c_str(), &dev) != 0 || target == previousTerminal);
  if (!stale) {
    error = path + " already exists; remove it or choose another port with --port";
    return false;
  }
  if (unlink(path.c_str()) != 0) {
    error = SystemError("cannot remove the stale link " + path);
    return false;
  }
  return true;
}

}  // namespace

bool SetSerialLine(int fd) {
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return false;
  cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD | CSTOPB;
  tio.c_cflag &= ~static_cast<tcflag_t>(PARENB);
  cfsetispeed(&tio, B115200);
  cfsetospeed(&tio, B115200);
  return tcsetattr(fd, TCSANOW, &tio) == 0;
}

bool PtyLink::Open(const std::string& dir, int comNr, std::string& error) {
  Close();
  std::string link = dir + "/COM" + std::to_string(comNr);
  // The lock comes first: it keeps two simulators from judging the same link at once, and taking
  // it reads the previous terminal's name.
  if (!lock_.Take(link, error) || !MayTakeLinkPath(link, lock_.PreviousTerminal(), error)) {
    lock_.Release();
    return false;
  }
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    error = SystemError("cannot create a pseudo-terminal");
    Close();
    return false;
  }
  const char* name = ptsname(master_);
  slavePath_ = name ? name : "";
  // Holding the slave open keeps reads on the master from failing with EIO whenever no program has
  // the terminal open.
  slave_ = slavePath_.empty() ? -1 : open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (slave_ < 0 || !SetSerialLine(slave_)) {
    error = SystemError("cannot open the pseudo-terminal " + slavePath_);
    Close();
    return false;
  }
  // Added after our own open of the slave, so that one is not counted as a user.
  watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_ >= 0) inotify_add_watch(watch_, slavePath_.c_str(), IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE);
  if (symlink(slavePath_.c_str(), link.c_str()) != 0) {
    error = SystemError("cannot create the link " + link);
    Close();
    return false;
  }
  linkPath_ = link;
  lock_.Claim(slavePath_);
  return true;
}

void PtyLink::TakeOpensAndCloses() {
  alignas(inotify_event) char events[4096];
  for (ssize_t n; watch_ >= 0 && (n = read(watch_, events, sizeof events)) > 0;) {
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if (event->mask & IN_OPEN) ++users_;
      if (event->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) {
        // What the line stood at while the closing program held it, not what
        // it stood at before that program opened it.
        const bool held = Dtr();
        // With two programs on the line, the first close takes users_ from 2 to 1 and leaves
        // dtrKept_ alone; the second reaches 0 and sets it, true only if HUPCL was off and DTR was
        // held.
        users_ = users_ > 0 ? users_ - 1 : 0;
        // Clears exclusive mode, which a closing program may have left set and which would make
        // later opens fail.
        ioctl(slave_, TIOCNXCL);
        if (users_ == 0) dtrKept_ = !hupcl_ && held;
        dtrDropped_ = dtrDropped_ || !Dtr();
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

// Reading clears the flag, so several drops between two calls are reported as one.
bool PtyLink::TakeDtrDrop() {
  const bool dropped = dtrDropped_;
  dtrDropped_ = false;
  return dropped;
}

void PtyLink::Sample() {
  termios tio{};
  if (slave_ < 0 || tcgetattr(slave_, &tio) != 0) return;
  // In termios a speed of B0 means hang up.
  hungUp_ = cfgetospeed(&tio) == B0;
  if (users_ > 0) hupcl_ = (tio.c_cflag & HUPCL) != 0;
}

void PtyLink::Close() {
  // A link that by now leads elsewhere is not ours to remove.
  if (!linkPath_.empty() && ReadLink(linkPath_) == slavePath_) unlink(linkPath_.c_str());
  linkPath_.clear();
  // Released after the link is gone, so the next holder does not meet a link to a terminal that
  // still exists.
  lock_.Release();
  for (int* fd : {&watch_, &slave_, &master_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

}  // namespace owlet::sim
