#pragma once
// Hands the program's events to the dispatcher one at a time. An event that
// comes up while another is being handled (Qt delivers some events from
// inside a handler: a modal dialog's own loop, a window shown or resized)
// waits and is handled after it; timer ticks that pile up meanwhile count
// once. While the windows are only being kept alive (PumpEvents), program
// events are dropped.

#include <deque>
#include <functional>
#include <utility>

#include "core/events.h"

namespace owlet {

class EventQueue {
public:
  void SetDispatcher(std::function<void(const Event&)> dispatch) { dispatch_ = std::move(dispatch); }
  // Runs after every handled event, with nothing left waiting.
  void SetAfterEvents(std::function<void()> after) { after_ = std::move(after); }

  void Post(const Event& event);
  // Runs work as one program event.
  void RunAsEvent(const std::function<void()>& work);

  void SetDropping(bool dropping) { dropping_ = dropping; }
  bool Dropping() const { return dropping_; }
  // Whether a Stop was among the events dropped since the last call: a Stop
  // is carried out after the pause rather than lost.
  bool TakeDroppedStop() { return std::exchange(droppedStop_, false); }

private:
  std::function<void(const Event&)> dispatch_;
  std::function<void()> after_;
  std::deque<Event> waiting_;
  bool busy_ = false;
  bool dropping_ = false;
  bool droppedStop_ = false;
};

}  // namespace owlet
