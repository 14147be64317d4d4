#pragma once
// What the desktop tests share: a working folder with an example, a real
// owlet-sim serving it on COM6 over a pseudo-terminal, and xdotool driving
// the X display as a user would.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace owlet::testing {

// Why the desktop tests cannot run here, or "" when they can.
std::string DesktopMissing();

class SimSession {
public:
  // Copies the example (a file of folder: by default the calling suite's
  // OWLET_EXAMPLES) into a fresh folder, makes it the current folder and
  // starts owlet-sim on it; Started() tells whether COM6 appeared.
  // onWholeChip: owlet-sim makes the example's image with the debug kernel
  // (--build-image) and boots that on the whole chip, so the debugger talks
  // to the real kernel instead of the built-in stand-in.
  explicit SimSession(const std::string& example, const std::string& folder = OWLET_EXAMPLES,
                      bool onWholeChip = false);
  // The example in a fresh folder as above, and owlet-sim serving a board
  // whose EEPROM is blank: its booter waits for a loader.
  struct BlankBoard {};
  SimSession(const std::string& example, BlankBoard, const std::string& folder = OWLET_EXAMPLES);
  ~SimSession();
  SimSession(const SimSession&) = delete;
  SimSession& operator=(const SimSession&) = delete;

  bool Started() const { return started_; }
  const std::filesystem::path& Folder() const { return dir_; }
  // The simulator's process, for the signal that makes it load the source again.
  pid_t Pid() const { return sim_; }

private:
  void EnterFolder(const std::string& example, const std::string& folder);
  void Serve(const std::vector<std::string>& args);

  std::filesystem::path before_, dir_;
  pid_t sim_ = -1;
  bool started_ = false;
};

// Runs xdotool once for each argument list, in turn, on another thread while
// pump keeps the caller's windows alive (a modal dialog's loop may run inside
// it); true when every run succeeded. "type" takes the rest of its command
// line as text, so it ends a list.
bool XdoTool(const std::vector<std::string>& runs, const std::function<void()>& pump);

// Runs xdotool once and returns what it printed; empty when it failed.
std::string XdoToolOutput(const std::string& arguments);

// The X windows shown whose name matches pattern (xdotool's regular
// expression), looked up until there is one or ms have passed.
std::vector<std::string> WindowsNamed(const std::string& pattern, int ms);

// Pumps until done() holds or ms have passed; returns done().
bool PumpUntil(const std::function<bool()>& done, int ms, const std::function<void()>& pump);

}  // namespace owlet::testing
