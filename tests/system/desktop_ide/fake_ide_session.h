#pragma once
// The fake IDE as a child process of a desktop test: its editor window
// with the given title, on a file of the test's working folder.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace owlet::testing {

class FakeIdeSession {
public:
  // Starts the fake IDE titled title on file; its F10 saves the file and runs
  // script with sh. Window() tells whether its window appeared.
  FakeIdeSession(const std::string& title, const std::filesystem::path& file, const std::string& script);
  ~FakeIdeSession();
  FakeIdeSession(const FakeIdeSession&) = delete;
  FakeIdeSession& operator=(const FakeIdeSession&) = delete;

  // The editor window's X id, 0 when it did not appear.
  uint64_t Window() const { return window_; }

private:
  pid_t pid_ = -1;
  uint64_t window_ = 0;
};

// Whether process pid holds the device open, the target of the link in the
// working folder (COM6 made by owlet-sim): a port the program has closed is
// no longer among its open files.
bool HoldsDevice(pid_t pid, const std::filesystem::path& link);

}  // namespace owlet::testing
