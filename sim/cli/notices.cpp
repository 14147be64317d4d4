/*
 * Writes notices to standard error without flooding it. ReportNotReproduced remembers what it told
 * in a set shared by the whole process, while a RepeatedNotice keeps its own count, which its
 * destructor gives out if anything is left.
 */
#include "sim/cli/notices.h"

#include <iostream>
#include <set>

namespace owlet::sim::cli {

namespace {

const char* Notice(NotReproduced what) {
  switch (what) {
    case NotReproduced::kVideoPicture:
      return "the program uses the video generator: its pins and WAITVID timing are simulated, "
             "but no picture is made";
    case NotReproduced::kAnalogInput:
      return "the program reads a pin through a counter with feedback (an analog-to-digital "
             "converter): the pin is read as a logic level, not as a voltage";
    case NotReproduced::kClockStartup:
      return "the program starts the crystal or the PLL with CLKSET and runs on it at once: here it is "
             "ready at once, where a chip needs some 10 ms for it to settle";
  }
  // Kept outside the switch instead of in a default case, so compilers that check enum switches
  // can still warn of a kind without a text.
  return "the program uses something the virtual chip does not reproduce";
}

}  // namespace

void ReportNotReproduced(NotReproduced what) {
  // Once per run, also across reboots of the chip.
  static std::set<NotReproduced> told;
  if (!told.insert(what).second) return;
  std::cerr << "owlet-sim: not reproduced: " << Notice(what) << '\n';
}

namespace {
constexpr std::chrono::seconds kCountEvery{10};
}  // namespace

RepeatedNotice::~RepeatedNotice() { SayCount(); }

void RepeatedNotice::Happened() {
  const auto now = std::chrono::steady_clock::now();
  if (!said_) {
    said_ = true;
    lastSaid_ = now;
    std::cerr << "owlet-sim: " << first_ << '\n';
    return;
  }
  ++uncounted_;
  // No timer runs, so a count comes out only with an event or at the end: events at 0, 3 and 11
  // seconds give the full notice, nothing, and then "2 more times".
  if (now - lastSaid_ < kCountEvery) return;
  lastSaid_ = now;
  SayCount();
}

void RepeatedNotice::SayCount() {
  if (uncounted_ == 0) return;
  std::cerr << "owlet-sim: " << again_ << ' ' << uncounted_ << (uncounted_ == 1 ? " more time\n" : " more times\n");
  uncounted_ = 0;
}

}  // namespace owlet::sim::cli
