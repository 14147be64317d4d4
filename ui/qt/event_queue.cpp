/*
 * The first event is dispatched at once under busy_, and what is posted during that call queues in
 * waiting_, which RunAsEvent empties before it clears busy_ and runs the after-events callback.
 */
#include "ui/qt/event_queue.h"

#include <algorithm>

namespace owlet {

void EventQueue::Post(const Event& event) {
  if (dropping_) {
    if (event.kind == EventKind::Menu && event.item == static_cast<int>(MenuId::Stop)) droppedStop_ = true;
    return;
  }
  if (!dispatch_) return;
  if (busy_) {
    const bool tickWaiting =
        event.kind == EventKind::TimerTick &&
        std::any_of(waiting_.begin(), waiting_.end(),
                    [](const Event& e) { return e.kind == EventKind::TimerTick; });
    if (!tickWaiting) waiting_.push_back(event);
    return;
  }
  RunAsEvent([&] { dispatch_(event); });
}

void EventQueue::RunAsEvent(const std::function<void()>& work) {
  busy_ = true;
  work();
  while (!waiting_.empty()) {
    // Copied and popped before the call, since the dispatcher may post further events to the same
    // deque.
    const Event next = waiting_.front();
    waiting_.pop_front();
    dispatch_(next);
  }
  busy_ = false;
  if (after_) after_();
}

}  // namespace owlet
