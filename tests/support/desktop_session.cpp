/*
 * Runs a real simulator process for desktop tests and drives the X display through xdotool. A
 * session enters a scratch folder, forks the simulator there and waits for its COM6 entry to
 * appear; its destructor undoes this in reverse. The current folder is process-wide state, so
 * sessions must not overlap within one process. The helpers that take a pump keep calling it while
 * they wait, since the windows under test belong to the calling thread.
 */
#include "tests/support/desktop_session.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace owlet::testing {

std::string DesktopMissing() {
  if (!std::getenv("DISPLAY")) return "no X display (scripts/test.sh starts Xvfb and openbox)";
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) return "xdotool is not installed";
  return "";
}

SimSession::SimSession(const std::string& example, const std::string& folder, bool onWholeChip) {
  EnterFolder(example, folder);
  if (!onWholeChip) {
    Serve({example});
    return;
  }
  const std::string program = std::filesystem::path(example).stem().string() + ".binary";
  // A Spin program finds the kernel's object where the project keeps it.
  const std::string build = std::string("'") + OWLET_SIM + "' --build-image --lib '" + OWLET_KERNEL + "' -o '" +
                            program + "' '" + example + "'";
  // A failed build leaves started_ false, so the caller learns of it through Started().
  if (std::system(build.c_str()) != 0) return;
  // The image starts at once, without the booter's second and a half, so
  // the debugger finds its kernel at the first F2.
  Serve({"--quick-start", program});
}

SimSession::SimSession(const std::string& example, BlankBoard, const std::string& folder) {
  EnterFolder(example, folder);
  Serve({"--eeprom", "board.eeprom"});
}

// The old folder is remembered first, and the example is copied before the switch so that a
// relative source path still resolves. The process id names the folder, and leftovers under that
// name are cleared.
void SimSession::EnterFolder(const std::string& example, const std::string& folder) {
  before_ = std::filesystem::current_path();
  dir_ = std::filesystem::temp_directory_path() / ("owlet-desktop-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  std::filesystem::copy_file(std::filesystem::path(folder) / example, dir_ / example);
  std::filesystem::current_path(dir_);
}

void SimSession::Serve(const std::vector<std::string>& args) {
  // argv points into these strings, so the copy must stay alive and unchanged until the child has
  // called execv.
  std::vector<std::string> copy = args;
  std::vector<char*> argv{const_cast<char*>(OWLET_SIM)};
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  sim_ = fork();
  if (sim_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // a test killed midway leaves no simulator behind
    execv(OWLET_SIM, argv.data());
    // _exit keeps the child from running the test process's exit handlers and flushing its copied
    // output buffers.
    _exit(127);
  }
  // Waits up to 200 × 25 ms, about 5 seconds; after a failed fork the loop is skipped.
  for (int i = 0; i < 200 && sim_ > 0; ++i) {
    if (std::filesystem::exists(dir_ / "COM6")) {
      started_ = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}

SimSession::~SimSession() {
  // The guard matters because kill with -1 would signal every process this user may signal.
  if (sim_ > 0) {
    kill(sim_, SIGTERM);
    int status = 0;
    waitpid(sim_, &status, 0);
  }
  // The scratch folder is left before it is deleted, and the error code keeps a failed removal
  // from throwing in a destructor.
  std::filesystem::current_path(before_);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

bool XdoTool(const std::vector<std::string>& runs, const std::function<void()>& pump) {
  std::atomic<bool> done{false};
  std::atomic<bool> ok{true};
  std::thread worker([&] {
    for (const std::string& arguments : runs) {
      // system blocks until xdotool exits, hence the worker thread. The first failure skips the
      // remaining runs.
      if (std::system(("xdotool " + arguments).c_str()) != 0) {
        ok = false;
        break;
      }
    }
    done = true;
  });
  while (!done) {
    pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  worker.join();
  return ok;
}

std::string XdoToolOutput(const std::string& arguments) {
  FILE* pipe = popen(("xdotool " + arguments + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buffer[512];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  return pclose(pipe) == 0 ? out : "";
}

std::vector<std::string> WindowsNamed(const std::string& pattern, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  std::vector<std::string> windows;
  while (windows.empty()) {
    // The pattern sits in single quotes on a shell command line, so it must not contain one
    // itself. One search is made even when ms is 0.
    std::istringstream found(XdoToolOutput("search --onlyvisible --name '" + pattern + "'"));
    for (std::string id; found >> id;) windows.push_back(id);
    if (!windows.empty() || std::chrono::steady_clock::now() >= end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return windows;
}

bool PumpUntil(const std::function<bool()>& done, int ms, const std::function<void()>& pump) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done() && std::chrono::steady_clock::now() < end) {
    pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Asks once more, so a condition met by the last pump still counts after the time is up.
  return done();
}

}  // namespace owlet::testing
