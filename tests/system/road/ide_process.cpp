#include "tests/system/road/ide_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace owlet::testing {

IdeProcess::IdeProcess(const std::string& title, const std::string& file) {
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // a test killed midway leaves no IDE behind
    execl(FAKE_IDE, FAKE_IDE, "--title", title.c_str(), "--file", file.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid_ < 0) return;
  // The title is ours alone on this display; the search gives up after 10 s.
  const std::string search = "timeout 10 xdotool search --sync --onlyvisible --name '" + title + "' >/dev/null";
  started_ = std::system(search.c_str()) == 0;
}

IdeProcess::~IdeProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

}  // namespace owlet::testing
