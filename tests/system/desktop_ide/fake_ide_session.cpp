#include "tests/system/desktop_ide/fake_ide_session.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <regex>

namespace owlet::testing {

namespace {

// xdotool's output, or "" when it failed or took too long.
std::string XdoToolOutput(const std::string& arguments) {
  FILE* pipe = popen(("timeout 20 xdotool " + arguments + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  return pclose(pipe) == 0 ? out : "";
}

}  // namespace

FakeIdeSession::FakeIdeSession(const std::string& title, const std::filesystem::path& file,
                               const std::string& script) {
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // a test killed midway leaves no IDE behind
    execl(FAKE_IDE, FAKE_IDE, "--title", title.c_str(), "--file", file.c_str(), "--", "sh", "-c",
          script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid_ < 0) return;
  // The window of this very process, by its whole title (its dots taken
  // literally): another fake IDE may be on the desktop.
  const std::string name = "^" + std::regex_replace(title, std::regex("[.]"), "\\.") + "$";
  const std::string found =
      XdoToolOutput("search --sync --all --onlyvisible --pid " + std::to_string(pid_) + " --name '" + name + "'");
  if (found.empty()) return;
  window_ = std::stoull(found);
  // Wide enough that no line of an example wraps, so the arrow keys move by
  // source lines.
  XdoToolOutput("windowsize " + std::to_string(window_) + " 1200 800");
}

FakeIdeSession::~FakeIdeSession() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

bool HoldsDevice(pid_t pid, const std::filesystem::path& link) {
  std::error_code ec;
  const std::filesystem::path device = std::filesystem::canonical(link, ec);
  if (ec) return false;
  const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
  for (const auto& entry : std::filesystem::directory_iterator(fds, ec)) {
    std::error_code gone;
    if (std::filesystem::read_symlink(entry.path(), gone) == device) return true;
  }
  return false;
}

}  // namespace owlet::testing
