#pragma once
// The IDE of a debugging run: the fake IDE as its own process, showing a
// source file in a window titled as the Propeller Tool titles its window.

#include <sys/types.h>

#include <string>

namespace owlet::testing {

class IdeProcess {
public:
  // Starts the fake IDE on file (a path) with the title and waits until its
  // window is mapped; Started() tells whether it was.
  IdeProcess(const std::string& title, const std::string& file);
  ~IdeProcess();
  IdeProcess(const IdeProcess&) = delete;
  IdeProcess& operator=(const IdeProcess&) = delete;

  bool Started() const { return started_; }

private:
  pid_t pid_ = -1;
  bool started_ = false;
};

}  // namespace owlet::testing
