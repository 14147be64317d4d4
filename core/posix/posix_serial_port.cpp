#include "core/posix/posix_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace owlet {

namespace {

int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

bool ApplyLineSettings(int fd) {
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return false;
  // Binary data both ways: no line editing, no translation, no software flow
  // control (0x11 and 0x13 are ordinary bytes of a cog dump).
  cfmakeraw(&tio);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CRTSCTS);
  tio.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
  // Closing the port leaves DTR as it stands. Most Propeller boards reset on
  // a DTR edge, and Linux raises DTR when a port opens: a drop at every close
  // would make the next open reset the chip and wipe a program in its RAM.
  tio.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
  tio.c_iflag |= INPCK;
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (cfsetispeed(&tio, B115200) != 0 || cfsetospeed(&tio, B115200) != 0) return false;
  return tcsetattr(fd, TCSANOW, &tio) == 0;
}

// Why open() refused the device, in the words a user acts on.
std::string OpenRefusal(const std::string& path, int error) {
  switch (error) {
    case ENOENT: return path + " does not exist";
    case EACCES:
    case EPERM: return path + ": no right to open it (is the user in the group dialout?)";
    case EBUSY: return path + " is in use by another program";
    default: return path + ": " + std::strerror(error);
  }
}

void Tell(std::string* problem, std::string text) {
  if (problem != nullptr) *problem = std::move(text);
}

}  // namespace

std::unique_ptr<PosixSerialPort> PosixSerialPort::Open(const std::string& path, std::string* problem) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    Tell(problem, OpenRefusal(path, errno));
    return nullptr;
  }
  // Not shared: a second user of the device (another debugger, a terminal
  // program) is refused, and none gets in while we hold it.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    Tell(problem, path + " is in use by another program");
    ::close(fd);
    return nullptr;
  }
  if (!ApplyLineSettings(fd)) {
    Tell(problem, path + " refuses the serial line's settings: is it a serial port?");
    ::close(fd);
    return nullptr;
  }
  ioctl(fd, TIOCEXCL);
  // RTS held off. A device without modem lines (a pseudo-terminal) refuses
  // this, which is no error.
  int rts = TIOCM_RTS;
  ioctl(fd, TIOCMBIC, &rts);
  return std::unique_ptr<PosixSerialPort>(new PosixSerialPort(fd));
}

PosixSerialPort::~PosixSerialPort() {
  // The exclusive flag outlives this descriptor while anyone else keeps the
  // device open; clear it so the next open of ours is not refused.
  ioctl(fd_, TIOCNXCL);
  ::close(fd_);
}

int PosixSerialPort::BytesAvailable() {
  if (gone_) return 0;
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 &&
      (p.revents & POLLIN) == 0) {
    Vanished();
    return 0;
  }
  int n = 0;
  if (ioctl(fd_, FIONREAD, &n) != 0) {
    Vanished();
    return 0;
  }
  return std::max(n, 0);
}

int PosixSerialPort::Read(uint8_t* buffer, int n) {
  if (gone_ || n <= 0) return 0;
  const int64_t deadline = NowMs() + 10 * int64_t{n} + 100;
  int64_t last_byte = 0;
  int got = 0;
  while (got < n) {
    const int64_t now = NowMs();
    int64_t give_up = deadline;
    if (got > 0) give_up = std::min(give_up, last_byte + 100);
    if (now >= give_up) break;
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(give_up - now));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    if ((p.revents & POLLIN) == 0) {
      Vanished();
      break;
    }
    const ssize_t r = ::read(fd_, buffer + got, static_cast<size_t>(n - got));
    if (r > 0) {
      got += static_cast<int>(r);
      last_byte = NowMs();
    } else if (r < 0 && (errno == EAGAIN || errno == EINTR)) {
      continue;
    } else {
      Vanished();
      break;
    }
  }
  return got;
}

int PosixSerialPort::Write(const uint8_t* data, int n) {
  if (gone_ || n <= 0) return 0;
  const int64_t deadline = NowMs() + 100 * int64_t{n} + 10;
  int done = 0;
  while (done < n) {
    const ssize_t w = ::write(fd_, data + done, static_cast<size_t>(n - done));
    if (w > 0) {
      done += static_cast<int>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno != EAGAIN) {
      Vanished();
      break;
    }
    const int64_t now = NowMs();
    if (now >= deadline) break;
    pollfd p{fd_, POLLOUT, 0};
    if (poll(&p, 1, static_cast<int>(deadline - now)) <= 0) break;
    if ((p.revents & POLLOUT) == 0) {
      Vanished();
      break;
    }
  }
  return done;
}

bool PosixSerialPort::SetModemLine(ModemLine line, bool asserted) {
  if (gone_) return false;
  tcdrain(fd_);
  int bit = line == ModemLine::kDtr ? TIOCM_DTR : TIOCM_RTS;
  if (ioctl(fd_, asserted ? TIOCMBIS : TIOCMBIC, &bit) == 0) return true;
  if (line != ModemLine::kDtr) return false;
  termios tio{};
  if (tcgetattr(fd_, &tio) != 0) return false;
  if (cfsetospeed(&tio, asserted ? B115200 : B0) != 0) return false;
  return tcsetattr(fd_, TCSANOW, &tio) == 0;
}

std::string PosixSerialPortOpener::DevicePath(int comNr) {
  const std::string local = "COM" + std::to_string(comNr);
  struct stat st {};
  if (lstat(local.c_str(), &st) == 0) return local;
  return "/dev/ttyUSB" + std::to_string(comNr - 1);
}

std::unique_ptr<SerialPort> PosixSerialPortOpener::Open(int comNr) {
  const std::string local = "COM" + std::to_string(comNr);
  const std::string path = DevicePath(comNr);
  std::string refusal;
  std::unique_ptr<SerialPort> port = PosixSerialPort::Open(path, &refusal);
  problem_.clear();
  if (port != nullptr) return port;
  std::error_code ec;
  const std::string here = std::filesystem::current_path(ec).string();
  if (path != local) {
    problem_ = "no " + local + " in " + here + ", and " + refusal;
  } else if (std::filesystem::is_symlink(local, ec) && !std::filesystem::exists(local, ec)) {
    // As one a simulator leaves behind when it ends.
    problem_ = local + " in " + here + " links to " + std::filesystem::read_symlink(local, ec).string() +
               ", which does not exist";
  } else {
    problem_ = refusal + " (in " + here + ")";
  }
  return port;
}

}  // namespace owlet
