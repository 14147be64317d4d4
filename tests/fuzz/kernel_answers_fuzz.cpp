// What the debugger does with whatever arrives from the serial line: the
// program runs, steps, stops, dumps and polls on a scripted line that
// answers each of its requests with bytes of the input, at a time the input
// chooses. Whatever comes, the state stays in range
// (tests/support/state_rules.h).
//
// Input:
//   2 bytes  the listing's marks: bit r of the first checks row r, of the
//            second makes it a watchpoint; address a lies on row a % 8
//   then, until the input ends, steps of
//   1 byte   what the user or the timer does (kActions, modulo its size);
//            a hub dump takes 2 more bytes, its address
// Each request the program sends that the kernel answers (d, m, i) or that
// starts code (r, s, e), and each timer tick, takes the next answer:
//   1 byte   delay in milliseconds
//   2 bytes  length n, little-endian
//   n bytes  the answer (fewer when the input ends first)

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/events.h"
#include "core/kernel_link.h"
#include "core/load_program.h"
#include "core/program_flow.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/state_rules.h"
#include "tests/support/test_program.h"

using namespace owlet;
using owlet::fuzz::Input;

namespace {

constexpr int kRows = 8;
constexpr std::string_view kAnsweredLetters = "dmirse";

void Answer(testing::ScriptedSerial& line, Input& in) {
  const int64_t delayUs = int64_t{in.Byte()} * 1000;
  const int n = in.Word();
  line.Feed(in.Bytes(static_cast<size_t>(n)), delayUs);
}

bool IsAnsweredRequest(const std::vector<uint8_t>& bytes) {
  return bytes.size() == 4 && bytes[0] == 0x05 &&
         kAnsweredLetters.find(static_cast<char>(bytes[1] & 0x7F)) != std::string_view::npos;
}

void MarkRows(testing::TestProgram& p, uint8_t checked, uint8_t watch) {
  for (int a = 0; a < kCogLongs; ++a) p.st().LineMap[a] = a % kRows;
  p.st().AddrCount = kCogLongs;
  for (int r = 0; r < kRows; ++r) {
    p.components.checkedRows[r] = (checked >> r & 1) != 0;
    if ((watch >> r & 1) != 0) p.components.textColours[r] = kColourWatchpoint;
  }
}

void Menu(testing::TestProgram& p, MenuId id) { Dispatch(p.cx, Event::MenuCommand(id)); }

void Act(testing::TestProgram& p, Input& in, uint8_t action) {
  switch (action % 11) {
    case 0:
      Answer(p.line, in);
      Dispatch(p.cx, Event::Of(EventKind::TimerTick, WindowId::Main));
      break;
    case 1: Menu(p, MenuId::Run); break;
    case 2: Menu(p, MenuId::Step); break;
    case 3: Menu(p, MenuId::StepOver); break;
    case 4: Menu(p, MenuId::Stop); break;
    case 5: CogDump(p.cx); break;
    case 6: HubDump(p.cx, in.Word()); break;
    case 7: InfoRequest(p.cx); break;
    case 8: LoadProgram(p.cx); break;
    case 9: Menu(p, MenuId::ComOpenClose); break;
    case 10: p.line.gone = !p.line.gone; break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  testing::TestProgram p;
  const uint8_t checked = in.Byte();
  MarkRows(p, checked, in.Byte());
  p.line.onWrite = [&](const std::vector<uint8_t>& bytes) {
    if (IsAnsweredRequest(bytes)) Answer(p.line, in);
  };
  OpenPort(p.cx);
  while (!in.AtEnd()) {
    Act(p, in, in.Byte());
    owlet::fuzz::RequireNothingBroken(testing::StateOutOfRange(p.st()));
  }
  return 0;
}
