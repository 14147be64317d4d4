/*
 * Opens the pseudo-terminal link and serves it in a single loop until a signal asks it to stop.
 * The signal handlers only set flags, which the loop tests between slices, so a reload never
 * interrupts the simulation. A changed file sets the same flag as SIGHUP.
 */
#include "sim/cli/serve.h"

#include <sys/stat.h>

#include <csignal>
#include <iostream>

#include "core/posix/posix_clock.h"
#include "sim/link/pty_link.h"
#include "sim/link/pty_server.h"

namespace owlet::sim::cli {

namespace {

volatile std::sig_atomic_t gQuit = 0;
volatile std::sig_atomic_t gReload = 0;

void OnQuit(int) { gQuit = 1; }
void OnReload(int) { gReload = 1; }

void InstallSignals() {
  struct sigaction quit{};
  quit.sa_handler = OnQuit;
  sigaction(SIGINT, &quit, nullptr);
  sigaction(SIGTERM, &quit, nullptr);
  struct sigaction reload{};
  reload.sa_handler = OnReload;
  sigaction(SIGHUP, &reload, nullptr);
}

int64_t ModificationTime(const std::string& path) {
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

}  // namespace

int ServeOnPty(SerialEnd& end, const ServeSetup& setup) {
  PtyLink link;
  std::string error;
  if (!link.Open(".", setup.port, error)) {
    std::cerr << "owlet-sim: " << error << '\n';
    return 1;
  }
  InstallSignals();
  std::cout << "owlet-sim: listening on COM" << setup.port << " (" << link.SlavePath() << ")" << std::endl;
  PosixClock clock;
  PtyServer server(link, end, clock);
  int64_t stamp = ModificationTime(setup.watched);
  int64_t nextCheckUs = clock.NowUs();
  while (!gQuit) {
    // busy is asked only in fast mode; an idle end gets 1 even then.
    server.ServeOnce(setup.fast && setup.busy() ? 0 : 1);
    if (clock.NowUs() >= nextCheckUs) {
      nextCheckUs = clock.NowUs() + 300'000;
      int64_t now = ModificationTime(setup.watched);
      // A file missing for a moment, as when an editor replaces it, gives -1 and keeps the old
      // stamp, so the reload waits until the file is back.
      if (now != stamp && now >= 0) {
        stamp = now;
        gReload = 1;
      }
    }
    if (gReload) {
      // Cleared before the call, so a SIGHUP that arrives during a reload causes another one.
      gReload = 0;
      setup.reload();
    }
  }
  link.Close();
  std::cout << "owlet-sim: stopped" << std::endl;
  return 0;
}

}  // namespace owlet::sim::cli
