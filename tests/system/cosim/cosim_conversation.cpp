// SPDX-License-Identifier: GPL-3.0-or-later
// cosim_conversation: whole debugging sessions, byte for byte as the
// debugger talks to the debug kernel (the cog dump after every break
// included), held with the chip's Verilog and the virtual chip at once; prints
// every exchange with its clocks and the first difference, if any.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "tests/system/cosim/conversation.h"
#include "tests/system/cosim/debug_session.h"

namespace {

using owlet::cosim::Command;
using owlet::cosim::Exchange;
using owlet::cosim::Raw;

constexpr const char* kUsage =
    "usage: cosim_conversation [SESSION...]\n"
    "Holds whole debugging sessions with the debug kernel in the chip's Verilog and in\n"
    "the virtual chip at once, one session per core, and prints every exchange with the clock\n"
    "it was sent at and the clock of its answer's last byte, then whether the chips\n"
    "agree (hub RAM, the pins, what P30 sends) or where they first differ.\n"
    "Sessions: djnz (examples/djnz_loop.spin: steps, a breakpoint, a step over it, the\n"
    "hub page, a step of a jump, a stop) and blink (examples/blink.spin: steps, a\n"
    "WAITCNT stepped as a no-op, a run with pin reports, a stop); both by default.\n"
    "Exits 1 when the chips differ or an answer does not come, 2 on bad arguments.\n";

// The debugger's requests, with its pauses as the time an answer has.
Exchange Dump() { return Command('d', 0, 2048, 250); }
Exchange Info() { return Command('i', 0, 4, 50); }
Exchange Page(uint32_t address) { return Command('m', address, 512, 150); }
// A command answered by a break report once the code traps.
Exchange Breaks(char letter, uint32_t address) { return Command(letter, address, 4, 50); }

void Append(std::vector<Exchange>& to, std::vector<Exchange> more) { to.insert(to.end(), more.begin(), more.end()); }
void LoadProgram(std::vector<Exchange>& to) { Append(to, {Raw(0x01), Dump(), Info()}); }
void WriteLong(std::vector<Exchange>& to, uint32_t value, uint32_t address) {
  Append(to, {Command('l', value & 0xFFFF), Command('h', value >> 16), Command('w', address)});
}
void Stop(std::vector<Exchange>& to) { Append(to, {Raw(0x00), Command('p', 0), Dump()}); }

std::vector<Exchange> Djnz(const owlet::cosim::DebugSession& s) {
  std::vector<Exchange> x;
  LoadProgram(x);
  Append(x, {Breaks('s', 12), Dump(), Breaks('s', 13), Dump()});
  // A breakpoint on the WRLONG and a run to it; a step over the breakpoint
  // executes the replaced long; the hub page shows what it wrote.
  Append(x, {Command('b', 16), Breaks('r', 14), Dump()});
  const uint32_t wrlong = s.Loaded(16);
  Append(x, {Command('l', wrlong & 0xFFFF), Command('h', wrlong >> 16), Breaks('e', 16), Dump(), Page(0x7000)});
  // A step of JMP #done: breakpoints on the next long and the target, a run,
  // both put back.
  Append(x, {Command('b', 18), Command('b', 17), Breaks('r', 17)});
  WriteLong(x, s.Loaded(18), 18);
  WriteLong(x, s.Loaded(17), 17);
  Append(x, {Dump()});
  Stop(x);
  return x;
}

std::vector<Exchange> Blink(const owlet::cosim::DebugSession&) {
  std::vector<Exchange> x;
  LoadProgram(x);
  for (uint32_t a = 12; a <= 15; ++a) Append(x, {Breaks('s', a), Dump()});
  // The WAITCNT, stepped as the debugger does: the long 0 in its place.
  Append(x, {Command('l', 0), Command('h', 0), Breaks('e', 16), Dump()});
  // A run: two pin reports (ten a second) while the code waits and blinks.
  Append(x, {Command('r', 17, 16, 250)});
  Stop(x);
  return x;
}

struct Session {
  const char* name;
  const char* example;
  uint32_t par;
  std::vector<Exchange> (*exchanges)(const owlet::cosim::DebugSession&);
};

const Session kSessions[] = {{"djnz", "djnz_loop.spin", 0x7000, Djnz}, {"blink", "blink.spin", 0, Blink}};

struct Outcome {
  std::string text;
  bool ok = false;
  uint64_t clocks = 0;
};

Outcome Hold(const Session& session, const std::string& examples) {
  Outcome out;
  try {
    const owlet::cosim::DebugSession s = owlet::cosim::ExampleSession(examples + "/" + session.example, session.par);
    const std::vector<Exchange> exchanges = session.exchanges(s);
    const owlet::cosim::ConversationResult r = owlet::cosim::Converse(s.start, exchanges);
    const double clocksPerMs = static_cast<double>(s.start.boot.serialClockHz) / 1000.0;
    out.text = std::string(session.name) + " (" + session.example + ", " + std::to_string(s.start.boot.serialClockHz / 1'000'000) +
               " MHz):\n";
    for (size_t k = 0; k < r.answers.size(); ++k) {
      const owlet::cosim::Answer& a = r.answers[k];
      char line[160];
      if (a.bytes.empty()) {
        std::snprintf(line, sizeof line, "  %-10s sent at clock %llu\n", exchanges[k].what.c_str(),
                      static_cast<unsigned long long>(a.sent));
      } else {
        std::snprintf(line, sizeof line, "  %-10s sent at clock %llu, %zu bytes back, the last by clock %llu (%.1f ms)\n",
                      exchanges[k].what.c_str(), static_cast<unsigned long long>(a.sent), a.bytes.size(),
                      static_cast<unsigned long long>(a.bytes.back().clock),
                      static_cast<double>(a.bytes.back().clock - a.sent) / clocksPerMs);
      }
      out.text += line;
    }
    out.clocks = r.clocks;
    out.ok = r.cosim.agree && r.failure.empty();
    if (!r.failure.empty()) out.text += "  " + r.failure + "\n";
    if (!r.cosim.agree)
      out.text += "  the chips differ from clock " + std::to_string(r.cosim.clock) + " on: " + r.cosim.difference + "\n";
    else
      out.text += "  the chips agree over " + std::to_string(r.clocks) + " clocks\n";
  } catch (const std::exception& e) {
    out.text = std::string(e.what()) + "\n";
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<const Session*> chosen;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("cosim_conversation %s\n", OWLET_VERSION);
      return 0;
    }
    const Session* found = nullptr;
    for (const Session& session : kSessions)
      if (arg == session.name) found = &session;
    if (!found) {
      std::fprintf(stderr, "cosim_conversation: no such session: %s\n%s", arg.c_str(), kUsage);
      return 2;
    }
    chosen.push_back(found);
  }
  if (chosen.empty())
    for (const Session& session : kSessions) chosen.push_back(&session);

  const auto start = std::chrono::steady_clock::now();
  std::vector<Outcome> outcomes(chosen.size());
  std::vector<std::thread> workers;
  for (size_t k = 0; k < chosen.size(); ++k)
    workers.emplace_back([&, k] { outcomes[k] = Hold(*chosen[k], OWLET_EXAMPLES); });
  for (auto& w : workers) w.join();
  size_t agreeing = 0;
  uint64_t clocks = 0;
  for (const Outcome& o : outcomes) {
    std::fputs(o.text.c_str(), stdout);
    agreeing += o.ok ? 1 : 0;
    clocks += o.clocks;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%zu of %zu sessions agree, %llu clocks compared; %.1f s\n", agreeing, outcomes.size(),
              static_cast<unsigned long long>(clocks), seconds);
  return agreeing == outcomes.size() ? 0 : 1;
}
