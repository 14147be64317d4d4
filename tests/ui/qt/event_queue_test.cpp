/*
 * Checks the order in which EventQueue hands events to its dispatcher. Post handles an event at
 * once when the queue is idle; events posted from inside a handler wait until that handler ends.
 * While dropping is on, events are discarded, but a Stop leaves a mark that TakeDroppedStop reads
 * and clears. RunAsEvent gives a plain piece of work the same holding back as a handler.
 */
#include "ui/qt/event_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace owlet {
namespace {

// Menu events carry their number, so the expected lists below read Run as "menu 8", Stop as "menu
// 9" and Step as "menu 10".
std::string Name(const Event& e) {
  switch (e.kind) {
    case EventKind::Menu: return "menu " + std::to_string(e.item);
    case EventKind::TimerTick: return "tick";
    case EventKind::Resized: return "resized";
    default: return "other";
  }
}

TEST(EventQueue, EventsRaisedWhileOneIsHandledWaitAndTicksCountOnce) {
  EventQueue queue;
  std::vector<std::string> handled;
  queue.SetDispatcher([&](const Event& e) {
    handled.push_back("begin " + Name(e));
    if (e.kind == EventKind::Menu && e.item == static_cast<int>(MenuId::Run)) {
      // What Qt delivers from inside a handler (a dialog's own loop, a window shown).
      queue.Post(Event::Of(EventKind::TimerTick, WindowId::Main));
      queue.Post(Event::Of(EventKind::Resized, WindowId::Main));
      // A tick is already waiting, so this one adds nothing: one tick is handled, in the first
      // one's place ahead of Resized.
      queue.Post(Event::Of(EventKind::TimerTick, WindowId::Main));
    }
    handled.push_back("end " + Name(e));
  });
  int after = 0;
  queue.SetAfterEvents([&] { ++after; });

  queue.Post(Event::MenuCommand(MenuId::Run));
  EXPECT_EQ(handled, (std::vector<std::string>{"begin menu 8", "end menu 8", "begin tick", "end tick",
                                               "begin resized", "end resized"}));
  // Three events were handled but the callback ran once, after the queue had emptied.
  EXPECT_EQ(after, 1);
}

TEST(EventQueue, EventsWhileDroppingAreLost) {
  EventQueue queue;
  std::vector<std::string> handled;
  queue.SetDispatcher([&](const Event& e) { handled.push_back(Name(e)); });
  queue.SetDropping(true);
  queue.Post(Event::MenuCommand(MenuId::Stop));
  queue.Post(Event::Of(EventKind::TimerTick, WindowId::Main));
  queue.SetDropping(false);
  // Step alone arrives, so the two events above were discarded and not kept for later.
  queue.Post(Event::MenuCommand(MenuId::Step));
  EXPECT_EQ(handled, (std::vector<std::string>{"menu 10"}));
}

TEST(EventQueue, AStopDroppedIsRememberedOnce) {
  EventQueue queue;
  std::vector<std::string> handled;
  queue.SetDispatcher([&](const Event& e) { handled.push_back(Name(e)); });
  queue.SetDropping(true);
  queue.Post(Event::MenuCommand(MenuId::Run));
  queue.Post(Event::Of(EventKind::TimerTick, WindowId::Main));
  EXPECT_FALSE(queue.TakeDroppedStop()) << "only Stop is remembered";
  queue.Post(Event::MenuCommand(MenuId::Stop));
  queue.Post(Event::MenuCommand(MenuId::Step));
  // The Step posted after the Stop does not wipe the mark; reading it does, so the second call
  // gives false.
  EXPECT_TRUE(queue.TakeDroppedStop());
  EXPECT_FALSE(queue.TakeDroppedStop());
  queue.SetDropping(false);
  queue.Post(Event::MenuCommand(MenuId::Stop));
  EXPECT_FALSE(queue.TakeDroppedStop()) << "a Stop handled is not remembered";
  EXPECT_EQ(handled, (std::vector<std::string>{"menu 9"}));
}

TEST(EventQueue, WorkRunAsAnEventHoldsBackWhatItRaises) {
  EventQueue queue;
  std::vector<std::string> handled;
  queue.SetDispatcher([&](const Event& e) { handled.push_back(Name(e)); });
  queue.RunAsEvent([&] {
    // Posted before "start-up" is noted, yet handled after it.
    queue.Post(Event::Of(EventKind::Resized, WindowId::Main));
    handled.push_back("start-up");
  });
  EXPECT_EQ(handled, (std::vector<std::string>{"start-up", "resized"}));
}

}  // namespace
}  // namespace owlet
