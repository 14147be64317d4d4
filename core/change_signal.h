#pragma once
// How a model tells whoever shows it that it changed: the model's own
// operations announce each change, and the window side, which watches the
// model, shows it again. Copying or assigning a model (a tool window opened
// afresh) keeps whoever watches it.

#include <functional>
#include <utility>

namespace owlet {

class ChangeSignal {
public:
  ChangeSignal() = default;
  ChangeSignal(const ChangeSignal&) {}
  ChangeSignal& operator=(const ChangeSignal&) { return *this; }

  // show runs after every change from now on, in place of any before it.
  void Watch(std::function<void()> show) { show_ = std::move(show); }
  void Announce() const {
    if (show_) show_();
  }

private:
  std::function<void()> show_;
};

}  // namespace owlet
