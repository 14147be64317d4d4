/*
 * Checks stepping, running, stopping and breakpoints by the packets sent and the state left
 * behind. Most tests build a Rig, place instructions, give a command and feed the kernel's report
 * to a poll; a mark taken in between separates the packets of the two. Packets are compared as
 * text: b plants a breakpoint, l and h load the halves of a long, w writes it to the cog, e
 * executes it, s steps, r runs and d asks for the cog dump. PollKernel acts on a report only while
 * RunState is not idle, so tests without a command set it themselves.
 */
#include "core/execution.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/instruction_class.h"
#include "core/kernel_link.h"
#include "tests/support/encode.h"
#include "tests/support/test_program.h"

namespace owlet {
namespace {

using testing::TestProgram;
using Strings = std::vector<std::string>;

using sim::test::Encode;
// Encode's second argument holds the effect bits z, c, r and i from high to low. With i set the
// source field is the target itself; JmpRegister leaves it clear, so the field names a register
// that holds the target.
constexpr uint32_t JmpLiteral(uint32_t target) { return Encode(0x17, 0b0001, 0, target); }
constexpr uint32_t JmpRegister(uint32_t reg) { return Encode(0x17, 0b0000, 0, reg); }
// The r bit makes the instruction write its return address into the source field of the long at
// ret. That is how a RET, itself a JMP with a literal target, finds its way back.
constexpr uint32_t Call(uint32_t ret, uint32_t target) { return Encode(0x17, 0b0011, ret, target); }
constexpr uint32_t Djnz(uint32_t d, uint32_t target) { return Encode(0x39, 0b0011, d, target); }
constexpr uint32_t Tjz(uint32_t d, uint32_t target) { return Encode(0x3B, 0b0001, d, target); }
constexpr uint32_t Tjnz(uint32_t d, uint32_t target) { return Encode(0x3A, 0b0001, d, target); }
constexpr uint32_t Waitcnt(uint32_t d, uint32_t s) { return Encode(0x3E, 0b0010, d, s); }
constexpr uint32_t Waitvid(uint32_t d, uint32_t s) { return Encode(0x3F, 0b0000, d, s); }
constexpr uint32_t Waitpeq(uint32_t d, uint32_t s) { return Encode(0x3C, 0b0000, d, s); }
constexpr uint32_t MovLiteral(uint32_t d, uint32_t s) { return Encode(0x28, 0b0011, d, s); }

// A breakpoint is a call to cog address 0, where the kernel lies, with the return address left in
// register 9. The address reported is therefore one past the breakpoint.
static_assert(Encode(0x17, 0b0011, 9, 0) == BREAK_INSTRUCTION);
// Traced by fields: $28 << 26 is A0000000, the effect bits and the condition "always" add FC0000,
// $30 << 9 adds 6000 and the source adds 1F.
static_assert(MovLiteral(0x30, 0x1F) == 0xA0FC601F);

constexpr uint32_t kMov = MovLiteral(0x30, 0x1F);  // shows as "l 601F", "h A0FC"

// The word holds the return address from bit 2 up, C in bit 1 and Z in bit 0, and goes low byte
// first: address $21 with both flags 0 gives 06 7F 84 00. Nine address bits end at bit 10, so
// ignoredBits belongs in bits 11 to 15.
std::vector<uint8_t> BreakReport(int32_t returnAddress, int z, int c, uint16_t ignoredBits = 0) {
  const auto word = static_cast<uint16_t>(returnAddress << 2 | c << 1 | z | ignoredBits);
  return {0x06, 0x7F, static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
}

// A kernel on an open port that answers the cog dump with `chip`.
struct Rig {
  TestProgram p;
  // Separate from the debugger's CogImage, so a test can tell what a dump brought in from what was
  // there before.
  std::array<uint32_t, kCogLongs> chip{};

  Rig() {
    OpenPort(p.cx);
    // The handler holds this Rig's address, so a Rig must stay where it was built and not be
    // copied. It answers just the dump request; packets that plant, write or run change nothing in
    // chip, and a test feeds their reports itself.
    p.line.onWrite = [this](const std::vector<uint8_t>& w) {
      if (w.size() == 4 && w[0] == 0x05 && w[1] == 0xE4) p.line.Feed(Dump(), 1000);
    };
  }
  // Longs go low byte first in address order, the form in which the kernel sends its cog RAM.
  std::vector<uint8_t> Dump() const {
    std::vector<uint8_t> bytes;
    for (uint32_t v : chip) {
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    return bytes;
  }
  DebugState& st() { return p.st(); }
  // The cog holds the same in the chip and in the image.
  void Cog(int32_t a, uint32_t v) {
    // CleanImage is left alone: a test whose step or restore needs the instruction under a
    // breakpoint must set it too.
    st().CogImage[a] = v;
    chip[a] = v;
  }
  size_t Mark() const { return p.line.Packets().size(); }
  Strings PacketsSince(size_t mark) const {
    // Held in a variable because both iterators must come from the same list. The mark must be a
    // count taken earlier from this Rig.
    const Strings all = p.line.Packets();
    return {all.begin() + static_cast<std::ptrdiff_t>(mark), all.end()};
  }
  // The mark here is an index into the components' calls, not one from Mark, which counts packets.
  Strings CallsSince(size_t mark) const {
    return {p.components.calls.begin() + static_cast<std::ptrdiff_t>(mark), p.components.calls.end()};
  }
  void Poll(const std::vector<uint8_t>& report) {
    p.line.Feed(report);
    PollKernel(p.cx);
  }
};

// These classes decide how Step works: a branch gets temporary breakpoints, a wait is replaced by
// a NOP, and a call with a literal target can be stepped over. The call must have its effect bits
// exactly 0011, so wz, wc or a register target rules it out. WAITPEQ does not count as a wait.
TEST(InstructionClass, SortsTheGroups) {
  EXPECT_TRUE(IsBranch(JmpLiteral(0x20)));
  EXPECT_TRUE(IsBranch(Djnz(1, 2)));
  EXPECT_TRUE(IsBranch(Tjz(1, 2)));
  EXPECT_TRUE(IsBranch(Tjnz(1, 2)));
  EXPECT_FALSE(IsBranch(kMov));
  EXPECT_FALSE(IsBranch(Waitcnt(1, 2)));
  EXPECT_TRUE(IsCallWithLiteralTarget(Call(0x18, 0x14)));
  EXPECT_FALSE(IsCallWithLiteralTarget(Encode(0x17, 0b1011, 0x18, 0x14)));  // wz
  EXPECT_FALSE(IsCallWithLiteralTarget(Encode(0x17, 0b0111, 0x18, 0x14)));  // wc
  EXPECT_FALSE(IsCallWithLiteralTarget(Encode(0x17, 0b0010, 0x18, 0x14)));  // register target
  EXPECT_TRUE(IsWait(Waitcnt(1, 2)));
  EXPECT_TRUE(IsWait(Waitvid(1, 2)));
  EXPECT_FALSE(IsWait(Waitpeq(1, 2)));
}

struct StepCase {
  const char* name;
  // The address stepped from; it also appears in decimal in the call that clears the row, so $10
  // gives "ClearPcRow 16".
  int32_t pc;
  std::vector<std::pair<int32_t, uint32_t>> cog;    // the image (and the chip)
  std::vector<std::pair<int32_t, uint32_t>> clean;  // instructions under breakpoints
  bool over;
  Strings packets;
  // The temporary breakpoints after the step: the following address first, the branch's target
  // second. 0 means that the slot holds none.
  std::array<int32_t, 2> slots;
  std::string status;
};

// A branch cannot be executed inside the kernel without losing where it leads, so Step plants
// breakpoints at both places it may go to and runs from the PC. Other instructions go by s, or by
// e with the long given when a breakpoint covers them or a wait must be skipped. The NOP for a
// wait is the zero long, whose condition is "never".
TEST(StepOnce, PlantsTemporaryBreakpointsOrExecutesOneInstruction) {
  // Targets are nine bits wide: a register holding ABCDE045 leads to $045. No breakpoint is
  // planted at 0, where the kernel lies, nor past $1FF, and one already at the target is not
  // planted again, so its slot stays 0. A branch under a breakpoint is put back into the cog
  // before the run: JMP #$020 is 5C7C0020, sent as "l 020" and "h 5C7C".
  const StepCase cases[] = {
      {"JMP #$020", 0x10, {{0x10, JmpLiteral(0x20)}}, {}, false,
       {"b 011", "b 020", "r 010"}, {0x11, 0x20}, "Step"},
      {"JMP through a register", 0x10, {{0x10, JmpRegister(0x30)}, {0x30, 0xABCDE045}}, {}, false,
       {"b 011", "b 045", "r 010"}, {0x11, 0x45}, "Step"},
      // The CALL wrote $016 into the RET's source field; the loaded code held 0.
      {"RET after a CALL", 0x18, {{0x18, JmpLiteral(0x16)}}, {{0x18, JmpLiteral(0)}}, false,
       {"b 019", "b 016", "r 018"}, {0x19, 0x16}, "Step"},
      {"Step into CALL #sub", 0x10, {{0x10, Call(0x18, 0x14)}}, {}, false,
       {"b 011", "b 014", "r 010"}, {0x11, 0x14}, "Step"},
      {"Step over CALL #sub", 0x10, {{0x10, Call(0x18, 0x14)}}, {}, true,
       {"b 011", "r 010"}, {0x11, 0}, "Step Over"},
      {"Step over JMPRET wz", 0x10, {{0x10, Encode(0x17, 0b1011, 0x18, 0x14)}}, {}, true,
       {"b 011", "b 014", "r 010"}, {0x11, 0x14}, "Step Over"},
      {"Step over JMPRET wc", 0x10, {{0x10, Encode(0x17, 0b0111, 0x18, 0x14)}}, {}, true,
       {"b 011", "b 014", "r 010"}, {0x11, 0x14}, "Step Over"},
      {"DJNZ", 0x10, {{0x10, Djnz(0x30, 0x0E)}}, {}, false,
       {"b 011", "b 00E", "r 010"}, {0x11, 0x0E}, "Step"},
      {"TJZ", 0x10, {{0x10, Tjz(0x30, 0x20)}}, {}, false,
       {"b 011", "b 020", "r 010"}, {0x11, 0x20}, "Step"},
      {"target already planted", 0x10, {{0x10, JmpLiteral(0x20)}, {0x20, BREAK_INSTRUCTION}}, {},
       false, {"b 011", "r 010"}, {0x11, 0}, "Step"},
      {"branch under a planted breakpoint", 0x10, {{0x10, BREAK_INSTRUCTION}},
       {{0x10, JmpLiteral(0x20)}}, false, {"b 011", "b 020", "l 020", "h 5C7C", "w 010", "r 010"},
       {0x11, 0x20}, "Step"},
      {"jump to address 0", 0x10, {{0x10, JmpLiteral(0)}}, {}, false,
       {"b 011", "r 010"}, {0x11, 0}, "Step"},
      {"branch at the last address", 0x1FF, {{0x1FF, JmpLiteral(0x20)}}, {}, false,
       {"b 020", "r 1FF"}, {0, 0x20}, "Step"},
      {"WAITCNT", 0x10, {{0x10, Waitcnt(0x30, 0x31)}}, {}, false,
       {"l 000", "h 000", "e 010"}, {0, 0}, "NOP Step"},
      {"WAITCNT under a planted breakpoint", 0x10, {{0x10, BREAK_INSTRUCTION}},
       {{0x10, Waitcnt(0x30, 0x31)}}, false, {"l 000", "h 000", "e 010"}, {0, 0}, "NOP Step"},
      {"non-branch under a planted breakpoint", 0x10, {{0x10, BREAK_INSTRUCTION}}, {{0x10, kMov}},
       false, {"l 601F", "h A0FC", "e 010"}, {0, 0}, "Step"},
      {"plain instruction", 0x10, {{0x10, kMov}}, {}, false, {"s 010"}, {0, 0}, "Step"},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    for (auto [a, v] : c.cog) r.Cog(a, v);
    // Comes into play where the image holds a breakpoint or an altered long; the step must then
    // take the right one of the two images.
    for (auto [a, v] : c.clean) r.st().CleanImage[a] = v;
    r.st().CurrentPc = c.pc;
    // This is a whole break report; left on the line, it would be read as the answer to the step
    // below.
    r.p.line.Feed({0x06, 0x7F, 0x00, 0x00});  // stale input is dropped first
    if (c.over) {
      StepOver(r.p.cx);
    } else {
      Step(r.p.cx);
    }
    EXPECT_EQ(r.p.line.Packets(), c.packets);
    EXPECT_EQ(r.p.line.Pending(), 0);
    EXPECT_EQ(r.st().TempBreakSlots, c.slots);
    for (int32_t slot : c.slots) {
      if (slot != 0) {
        // The long under a temporary breakpoint must be kept here, because the poll after the
        // break writes it back from CleanImage.
        EXPECT_EQ(r.st().CleanImage[slot], r.st().CogImage[slot]);
      }
    }
    EXPECT_EQ(r.p.ui.status[1], c.status);
    EXPECT_EQ(r.p.components.calls, Strings{"ClearPcRow " + std::to_string(c.pc)});
    EXPECT_EQ(r.st().RunState, kRunning);
    // Set for Step and StepOver alike; it makes a watchpoint stop the code instead of letting it
    // run on.
    EXPECT_TRUE(r.st().SingleStepFlag);
    EXPECT_EQ(r.st().StepOverFlag, c.over);
  }
}

// Return address $21 means a break at $20. Both slots are written back, though only one was hit,
// and before the dump is asked for, so that the dump can show the code without the temporary
// breakpoints.
TEST(PollKernel, BreakAfterABranchMovesThePcAndRestoresBothSlots) {
  Rig r;
  r.Cog(0x10, JmpLiteral(0x20));
  r.Cog(0x11, MovLiteral(0, 1));
  r.Cog(0x20, MovLiteral(0, 2));
  r.st().CurrentPc = 0x10;
  Step(r.p.cx);
  const size_t mark = r.Mark();
  r.Poll(BreakReport(0x21, 0, 0));
  EXPECT_EQ(r.PacketsSince(mark),
            (Strings{"l 001", "h A0FC", "w 011", "l 002", "h A0FC", "w 020", "d 000"}));
  EXPECT_EQ(r.st().CurrentPc, 0x20);
  EXPECT_EQ(r.st().TempBreakSlots, (std::array<int32_t, 2>{0, 0}));
  EXPECT_EQ(r.st().RunState, kIdle);
  EXPECT_EQ(r.p.ui.status[0], "PC=$020  Z=0 C=0");
  EXPECT_EQ(r.p.ui.status[1], "Break");
}

// Step found the target already planted and left its slot at 0, so the poll restores just $11 and
// the user's breakpoint survives in the cog and the image.
TEST(PollKernel, UserBreakpointAtTheTargetStaysAfterTheBreak) {
  Rig r;
  r.Cog(0x10, JmpLiteral(0x20));
  r.Cog(0x11, MovLiteral(0, 1));
  r.Cog(0x20, BREAK_INSTRUCTION);
  r.st().CurrentPc = 0x10;
  Step(r.p.cx);
  const size_t mark = r.Mark();
  r.Poll(BreakReport(0x21, 0, 0));
  EXPECT_EQ(r.PacketsSince(mark), (Strings{"l 001", "h A0FC", "w 011", "d 000"}));
  EXPECT_EQ(r.st().CurrentPc, 0x20);
  EXPECT_EQ(r.st().CogImage[0x20], BREAK_INSTRUCTION);
}

// An instruction executed inside the kernel returns to address 8, which tells nothing about the
// program. The PC is therefore counted on from where it stood, $10 to $11, instead of being taken
// as 8 less 1.
TEST(PollKernel, StepReportWithReturnAddress8AdvancesThePc) {
  Rig r;
  r.Cog(0x10, Waitcnt(0x30, 0x31));
  r.st().CurrentPc = 0x10;
  // The wait goes out as a NOP, so the step ends without waiting for the counter.
  Step(r.p.cx);
  EXPECT_EQ(r.p.ui.status[1], "NOP Step");
  const size_t mark = r.Mark();
  r.Poll(BreakReport(8, 0, 0));
  EXPECT_EQ(r.PacketsSince(mark), Strings{"d 000"});
  EXPECT_EQ(r.st().CurrentPc, 0x11);
  EXPECT_EQ(r.p.ui.status[0], "PC=$011  Z=0 C=0");
}

TEST(PollKernel, BreakStatusShowsTheTrueFlags) {
  struct Case {
    int z, c;
    uint16_t ignored;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, 0, "PC=$01A  Z=0 C=0"},
      {1, 0, 0, "PC=$01A  Z=1 C=0"},
      {0, 1, 0, "PC=$01A  Z=0 C=1"},
      {1, 1, 0, "PC=$01A  Z=1 C=1"},
      {1, 1, 0xF800, "PC=$01A  Z=1 C=1"},  // bits 11 to 15 carry nothing
  };
  // With both flags set the word is $1B << 2 | 3, which is 006F; with the idle bits added it is
  // F86F and must read the same.
  for (const Case& c : cases) {
    Rig r;
    // Set by hand because no Run came before; an idle debugger would leave the report on the line.
    r.st().RunState = kRunning;
    r.Poll(BreakReport(0x1B, c.z, c.c, c.ignored));
    EXPECT_EQ(r.p.ui.status[0], c.text);
    EXPECT_EQ(r.st().CurrentPc, 0x1A);
  }
}

// The PC is the return address less 1 within nine bits, so 0 gives $1FF and not -1, which would
// index the maps outside their range.
TEST(PollKernel, ReturnAddressZeroWrapsToTheLastCogAddress) {
  Rig r;
  r.st().RunState = kRunning;
  r.st().LineMap[0x1FF] = 40;
  r.Poll(BreakReport(0, 0, 0));
  EXPECT_EQ(r.st().CurrentPc, 0x1FF);
  EXPECT_EQ(r.p.ui.status[0], "PC=$1FF  Z=0 C=0");
  // The first call is the refresh of the code column. The highlight takes a cog address, 511,
  // while the scrolling takes the row that LineMap gives for it, 40.
  EXPECT_EQ(r.p.components.calls[1], "HighlightPcRow 511");
  EXPECT_EQ(r.p.components.calls[2], "EnsureRowVisible 40");
}

TEST(PollKernel, BreakRefreshesTheOpenViewersAndThePins) {
  struct Case {
    bool viewersOpen;
    Strings calls;
  };
  const Case cases[] = {
      {true, {"RefreshCodeColumn", "HighlightPcRow 26", "RefreshCogViewer", "RefreshHubViewer",
              "EnsureRowVisible 7", "DrawPins F0000001"}},
      {false, {"RefreshCodeColumn", "HighlightPcRow 26", "EnsureRowVisible 7", "DrawPins F0000001"}},
  };
  for (const Case& c : cases) {
    Rig r;
    r.p.ui.windows[WindowId::CogViewer].open = c.viewersOpen;
    r.p.ui.windows[WindowId::HubViewer].open = c.viewersOpen;
    // Set in the chip alone, so the levels drawn must come from the dump that follows the break
    // and not from the image before it.
    r.chip[kInaRegister] = 0xF0000001;
    r.st().LineMap[0x1A] = 7;
    r.st().RunState = kRunning;
    r.Poll(BreakReport(0x1B, 0, 0));
    EXPECT_EQ(r.p.components.calls, c.calls);
    // The dump replaces the whole image.
    EXPECT_EQ(r.st().CogImage, r.chip);
  }
}

TEST(PollKernel, BreakWithoutDumpAnswerIsShownAllTheSame) {
  Rig r;
  // Without the handler the dump request gets no answer. That brings up one message box and leaves
  // the old image in place, but the PC and the flags come from the report and are shown anyway.
  r.p.line.onWrite = nullptr;
  r.st().CogImage[5] = 0x1234;
  r.st().RunState = kRunning;
  r.Poll(BreakReport(0x1B, 0, 1));
  EXPECT_EQ(r.p.ui.messageBoxes.size(), 1u);
  EXPECT_EQ(r.st().CogImage[5], 0x1234u);
  EXPECT_EQ(r.p.ui.status[0], "PC=$01A  Z=0 C=1");
  EXPECT_EQ(r.p.ui.status[1], "Break");
}

TEST(PollKernel, ReadsNothingWhileIdle) {
  Rig r;
  // The port is open and the report complete, so the idle state alone keeps it on the line.
  r.Poll(BreakReport(0x21, 0, 0));
  EXPECT_EQ(r.p.line.Pending(), 4);
  EXPECT_TRUE(r.p.line.sent.empty());
  EXPECT_TRUE(r.p.components.calls.empty());
}

TEST(PollKernel, WaitsForAWholeReport) {
  Rig r;
  r.st().RunState = kRunning;
  // Three bytes of the four that a report needs; they must stay on the line, so that a later poll
  // finds the report whole.
  r.Poll({0x06, 0x7F, 0x84});
  EXPECT_EQ(r.p.line.Pending(), 3);
  EXPECT_EQ(r.st().RunState, kRunning);
}

TEST(PollKernel, PinReportDrawsTheLevels) {
  struct Case {
    std::vector<uint8_t> bytes;
    Strings calls;
  };
  const Case cases[] = {
      {{0x06, 0x00, 0xAA, 0xBB, 0x78, 0x56, 0x34, 0x12}, {"DrawPins 12345678"}},
      {{0x06, 0x00, 0x00, 0x00, 0x78, 0x56}, {"DrawPins 00005678"}},  // missing bytes count 0
      {{0x06, 0x00, 0x00, 0x00}, {"DrawPins 00000000"}},
      {{0x01, 0x02, 0x03, 0x04}, {}},  // anything else is dropped
  };
  // A pin report may also come between a step and the run that follows; it must be drawn without
  // ending that wait or sending a packet.
  for (int state : {kRunning, kStepThenRun}) {
    for (const Case& c : cases) {
      Rig r;
      r.st().RunState = state;
      r.Poll(c.bytes);
      EXPECT_EQ(r.p.components.calls, c.calls);
      EXPECT_EQ(r.st().RunState, state);
      EXPECT_EQ(r.p.line.Pending(), 0);
      EXPECT_TRUE(r.p.line.sent.empty());
    }
  }
}

// The program's text comes in groups of two characters (0: none) before
// the report they precede: every group waiting goes to the Terminal at once,
// then the report is handled; a refusal (of bytes this debugger never sends
// in bursts) is passed over.
TEST(PollKernel, TextGroupsGoToTheTerminalBeforeTheReport) {
  // Three groups, each with the tag 06 54: the characters n and =, then 4 and nothing, then a
  // carriage return and nothing. Together they make "n=4\r".
  const std::vector<uint8_t> text = {0x06, 0x54, 'n', '=', 0x06, 0x54, '4', 0x00, 0x06, 0x54, 0x0D, 0x00};
  const std::vector<uint8_t> refused = {0x06, 0x52, 0x00, 0x00};
  const std::vector<uint8_t> pins = {0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
  struct Case {
    const char* name;
    std::vector<std::vector<uint8_t>> bytes;
    Strings calls;
  };
  // A poll gathers text until it meets a report, and that report ends it. Text after a pin report
  // therefore stays for a later poll, while a refusal between two pieces of text does not part
  // them.
  const Case cases[] = {
      {"text alone", {text}, {"ShowProgramText n=4\r"}},
      {"text, then pins", {text, pins}, {"ShowProgramText n=4\r", "DrawPins 00000001"}},
      {"a refusal among the text", {text, refused, text}, {"ShowProgramText n=4\rn=4\r"}},
      {"pins first: the text waits for the next tick", {pins, text}, {"DrawPins 00000001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.st().RunState = kRunning;
    for (const auto& b : c.bytes) r.p.line.Feed(b);
    PollKernel(r.p.cx);
    EXPECT_EQ(r.p.components.calls, c.calls);
    EXPECT_EQ(r.st().RunState, kRunning);
  }
  Rig r;
  r.st().RunState = kRunning;
  r.p.line.Feed(text);
  // A break writes status and calls several components; the text that came before it must be shown
  // ahead of them.
  r.Poll(BreakReport(0x1B, 0, 0));
  ASSERT_GE(r.p.components.calls.size(), 2u);
  EXPECT_EQ(r.p.components.calls[0], "ShowProgramText n=4\r") << "the text before the break's work";
  EXPECT_EQ(r.p.ui.status[1], "Break");
}

// Bit 11 of a break report's word: the code jumped to cog address 0 without a
// breakpoint (return address 1). It stands in the kernel, which is said, and
// nothing runs on: not the second half of a run, not past a watchpoint.
TEST(PollKernel, AJumpToTheKernelIsShownAndNothingRunsOn) {
  for (int state : {kRunning, kStepThenRun}) {
    SCOPED_TRACE(state);
    Rig r;
    r.st().RunState = state;
    r.st().CurrentPc = 0x20;
    const size_t mark = r.Mark();
    // The word is 1 << 2 | 1 | 800, or 0805: return address 1, Z set and bit 11 set. One less than
    // the return address gives PC 0.
    r.Poll(BreakReport(1, 1, 0, 0x800));
    EXPECT_EQ(r.st().RunState, kIdle);
    EXPECT_EQ(r.st().CurrentPc, 0);
    EXPECT_EQ(r.p.ui.status[0], "PC=$000  Z=1 C=0");
    EXPECT_EQ(r.p.ui.status[1], "the code jumped to the kernel at 0");
    EXPECT_EQ(r.PacketsSince(mark), (Strings{"d 000"})) << "only the cog dump";
  }
}

// A stray byte on the line (noise, or the rest of a report cut short) would
// shift every later group: the poll drops bytes until a report lines up.
TEST(PollKernel, StrayBytesAreDroppedUntilAReportLinesUp) {
  // This report is 06 7F 6E 00. After a stray 55 the first four bytes read 55 06 7F 6E, which is
  // no report; with one byte dropped, the right four line up.
  const std::vector<uint8_t> breakAt1A = BreakReport(0x1B, 0, 1);
  const std::vector<uint8_t> pins = {0x06, 0x00, 0xAA, 0xBB, 0x78, 0x56, 0x34, 0x12};
  struct Case {
    const char* name;
    std::vector<uint8_t> stray;
    std::vector<uint8_t> report;
    bool paced;  // the report comes byte by byte, as a line brings it
    Strings calls;
  };
  const Case cases[] = {
      {"one byte", {0x55}, breakAt1A, false, {"RefreshCodeColumn", "HighlightPcRow 26", "EnsureRowVisible 0",
                                               "DrawPins 00000000"}},
      {"a lone first tag byte", {0x06}, breakAt1A, false, {"RefreshCodeColumn", "HighlightPcRow 26",
                                                          "EnsureRowVisible 0", "DrawPins 00000000"}},
      {"three bytes", {0x11, 0x22, 0x33}, pins, false, {"DrawPins 12345678"}},
      {"five bytes", {1, 2, 3, 4, 5}, pins, false, {"DrawPins 12345678"}},
      {"still on its way", {0x55}, breakAt1A, true, {"RefreshCodeColumn", "HighlightPcRow 26",
                                                    "EnsureRowVisible 0", "DrawPins 00000000"}},
      {"the program's text on its way", {0x55}, {0x06, 0x54, 'h', 'i'}, true, {"ShowProgramText hi"}},
      {"noise alone", {0x01, 0x02, 0x03, 0x04, 0x05}, {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.st().RunState = kRunning;
    r.p.line.Feed(c.stray);
    if (c.paced) {
      r.p.line.FeedPaced(c.report, 87);  // 11 bits at 115200 baud
      // The last byte is still to come, so the poll must drop the stray byte and then wait for the
      // rest, or the report would be lost with the noise.
      r.p.clock.AdvanceUs(87 * 3);       // only part of the report is there
    } else {
      r.p.line.Feed(c.report);
    }
    const int64_t before = r.p.clock.NowUs();
    PollKernel(r.p.cx);
    EXPECT_EQ(r.p.components.calls, c.calls);
    // The noise case sends five bytes, no multiple of four, and even the odd one must go, or it
    // would shift the next report.
    EXPECT_EQ(r.p.line.Pending(), 0);
    if (c.calls.empty()) {
      EXPECT_EQ(r.p.clock.NowUs(), before) << "noise is dropped without waiting";
      EXPECT_EQ(r.st().RunState, kRunning);
    } else if (c.report == breakAt1A) {
      EXPECT_EQ(r.st().CurrentPc, 0x1A);
      EXPECT_EQ(r.p.ui.status[0], "PC=$01A  Z=0 C=1");
      EXPECT_EQ(r.p.ui.status[1], "Break");
    }
  }
}

TEST(Run, FromPlainAddressRunsAtOnce) {
  Rig r;
  r.Cog(0x10, kMov);
  r.st().CurrentPc = 0x10;
  // Left over from an earlier step; Run must clear it, or a watchpoint would stop the code instead
  // of letting it go on.
  r.st().SingleStepFlag = true;
  owlet::Run(r.p.cx);
  EXPECT_EQ(r.p.line.Packets(), Strings{"r 010"});
  EXPECT_EQ(r.p.ui.status[1], "Run..");
  EXPECT_EQ(r.st().RunState, kRunning);
  EXPECT_FALSE(r.st().SingleStepFlag);
  // No pause either: that belongs to a start from a planted breakpoint.
  EXPECT_TRUE(r.p.ui.pumps.empty());
  EXPECT_EQ(r.p.components.calls, (Strings{"RefreshCogViewer", "ClearPcRow 16"}));
}

// A breakpoint that this very Run plants at the PC brings no step first, unlike one that was in
// the image before it.
TEST(Run, BreakpointCheckedJustNowIsNotSteppedOff) {
  Rig r;
  r.Cog(0x10, kMov);
  r.st().CurrentPc = 0x10;
  // Addresses below AddrCount belong to the program, so $11 just takes in the checked row at $10.
  r.st().AddrCount = 0x11;
  r.st().LineMap[0x10] = 5;
  r.st().InstructionMap[0x10] = true;
  r.p.components.checkedRows[5] = true;
  owlet::Run(r.p.cx);
  EXPECT_EQ(r.p.line.Packets(), (Strings{"b 010", "r 010"}));
  EXPECT_EQ(r.st().RunState, kRunning);
}

// A step at a row checked just now: the breakpoint goes into the chip
// before the step, so the instruction runs in its place, as at any planted
// breakpoint; stepped as it stands, the breakpoint would run instead.
TEST(Step, AtARowCheckedJustNowExecutesItsInstructionInPlace) {
  Rig r;
  r.Cog(0x10, kMov);
  r.Cog(0x11, JmpLiteral(0x20));
  r.st().CleanImage = r.st().CogImage;
  r.st().AddrCount = 0x21;
  for (int32_t a : {0x10, 0x11}) {
    // Address $10 starts row 5 and $11 starts row 6. Both are checked, but neither breakpoint is
    // in the cog yet.
    r.st().LineMap[a] = a - 0x10 + 5;
    r.st().InstructionMap[a] = true;
    r.p.components.checkedRows[a - 0x10 + 5] = true;
  }
  r.st().CurrentPc = 0x10;
  owlet::Step(r.p.cx);
  // Both checked rows are planted first. The step then sends the long from CleanImage, A0FC601F,
  // to be executed in place of the breakpoint now standing at $10.
  EXPECT_EQ(r.p.line.Packets(), (Strings{"b 010", "b 011", "l 601F", "h A0FC", "e 010"}));

  // A branch: its breakpoint comes out for the step, the temporary ones go in.
  Rig b;
  b.Cog(0x11, JmpLiteral(0x20));
  b.st().CleanImage = b.st().CogImage;
  b.st().AddrCount = 0x21;
  b.st().LineMap[0x11] = 6;
  b.st().InstructionMap[0x11] = true;
  b.p.components.checkedRows[6] = true;
  b.st().CurrentPc = 0x11;
  owlet::Step(b.p.cx);
  // First comes the checked row's breakpoint, then the temporary ones at $12 and $20, and last the
  // branch itself goes back to $11 just before the run starts there.
  EXPECT_EQ(b.p.line.Packets(), (Strings{"b 011", "b 012", "b 020", "l 020", "h 5C7C", "w 011", "r 011"}));
}

// Run straight from here would hit the breakpoint again at once. So Run executes the covered
// instruction, waits 100 ms and returns in kStepThenRun; the poll that gets the step's report
// sends the actual run from the next address.
TEST(Run, FromAPlantedBreakpointStepsFirstThenRunsOn) {
  Rig r;
  r.Cog(0x10, BREAK_INSTRUCTION);
  r.st().CleanImage[0x10] = kMov;
  r.st().CurrentPc = 0x10;
  r.st().AddrCount = 0x20;
  r.st().LineMap[0x10] = 5;
  r.st().InstructionMap[0x10] = true;
  r.p.components.checkedRows[5] = true;
  owlet::Run(r.p.cx);
  EXPECT_EQ(r.p.line.Packets(), (Strings{"l 601F", "h A0FC", "e 010"}));
  EXPECT_EQ(r.p.ui.statusHistory[1], Strings{"Step"});
  EXPECT_EQ(r.p.ui.pumps, std::vector<int>{10});
  EXPECT_EQ(r.p.clock.SleptMs(), 100);
  EXPECT_EQ(r.st().RunState, kStepThenRun);
  // Cleared although a step is under way, so that the report leads on to the run instead of
  // stopping there.
  EXPECT_FALSE(r.st().SingleStepFlag);
  EXPECT_FALSE(r.st().StepOverFlag);

  const size_t mark = r.Mark();
  const size_t callMark = r.p.components.calls.size();
  // What the real cog would hold after planting; the Rig does not carry out packets, so the test
  // sets it.
  r.chip[0x10] = BREAK_INSTRUCTION;
  r.Poll(BreakReport(8, 0, 0));
  // The step's report runs the code on at once: nothing is shown, so the cog
  // is not read again.
  EXPECT_EQ(r.PacketsSince(mark), (Strings{"r 011"}));
  EXPECT_EQ(r.st().CurrentPc, 0x11);
  EXPECT_EQ(r.st().RunState, kRunning);
  EXPECT_EQ(r.p.ui.status[1], "Run..");
  EXPECT_EQ(r.p.ui.status[0], "");
  EXPECT_EQ(r.CallsSince(callMark), Strings{});
}

// Run to Cursor plants its breakpoint with the checked rows' and runs; the
// break takes it out again before the dump, so the dump shows the code.
// The program counter at $10 and an instruction row at the address, each
// holding kMov.
void CursorRig(Rig& r, int32_t address, int32_t row) {
  r.Cog(0x10, kMov);
  r.Cog(address, kMov);
  // The restore after the break takes its long from here; with zeros in it the packets would read
  // "l 000" and "h 000".
  r.st().CleanImage = r.st().CogImage;
  r.st().CurrentPc = 0x10;
  r.st().AddrCount = 0x20;
  r.st().InstructionMap[address] = true;
  r.st().LineMap[address] = row;
}

TEST(RunToCursor, PlantsATemporaryBreakpointAndTakesItOutAtTheBreak) {
  Rig r;
  CursorRig(r, 0x14, 7);
  RunToCursor(r.p.cx, 0x14);
  EXPECT_EQ(r.p.line.Packets(), (Strings{"b 014", "r 010"}));
  // Keeps the planted address until the break, which needs it to put the instruction back; 0 means
  // that no cursor breakpoint is set.
  EXPECT_EQ(r.st().CursorBreak, 0x14);
  EXPECT_EQ(r.p.ui.status[1], "Run..");

  const size_t mark = r.Mark();
  r.chip[0x14] = BREAK_INSTRUCTION;
  r.Poll(BreakReport(0x15, 0, 0));
  // The cursor's instruction is written back first and the dump comes last.
  EXPECT_EQ(r.PacketsSince(mark), (Strings{"l 601F", "h A0FC", "w 014", "d 000"}));
  EXPECT_EQ(r.st().CurrentPc, 0x14);
  EXPECT_EQ(r.st().CursorBreak, 0);
  EXPECT_EQ(r.p.ui.status[1], "Break");
}

// On the current address the code steps off first and the breakpoint goes
// in with the run that follows, so the code stops when it comes back.
TEST(RunToCursor, OnTheCurrentAddressStepsOffBeforePlanting) {
  Rig r;
  CursorRig(r, 0x10, 5);
  RunToCursor(r.p.cx, 0x10);
  // A plain step and no breakpoint yet: one planted at $10 now would be hit before the code had
  // moved at all.
  EXPECT_EQ(r.p.line.Packets(), (Strings{"s 010"}));
  EXPECT_EQ(r.st().RunState, kStepThenRun);
  const size_t mark = r.Mark();
  r.Poll(BreakReport(8, 0, 0));
  // Return address 8 moves the PC from $10 to $11. The breakpoint is now behind it and can go in
  // before the run from $11.
  EXPECT_EQ(r.PacketsSince(mark), (Strings{"b 010", "r 011"}));
  EXPECT_EQ(r.st().CursorBreak, 0x10);
}

// A breakpoint the user checked on the cursor's row stays after the break.
TEST(RunToCursor, ACheckedRowThereKeepsItsBreakpoint) {
  Rig r;
  CursorRig(r, 0x14, 7);
  // The row counts as the user's, so the same single "b 014" serves both, and the break sends no
  // restore for it.
  r.p.components.checkedRows[7] = true;
  RunToCursor(r.p.cx, 0x14);
  EXPECT_EQ(r.p.line.Packets(), (Strings{"b 014", "r 010"}));
  const size_t mark = r.Mark();
  r.chip[0x14] = BREAK_INSTRUCTION;
  r.Poll(BreakReport(0x15, 0, 0));
  EXPECT_EQ(r.PacketsSince(mark), (Strings{"d 000"}));
  EXPECT_EQ(r.st().CursorBreak, 0);
}

// Where no checked row's breakpoint could go, Run to Cursor plants nothing
// and runs as F5 does; the break then writes nothing back there.
TEST(RunToCursor, DataTheKernelAndAddressesBeyondTheProgramGetNoBreakpoint) {
  // One address for each reason: $13 is a data row, $05 lies in the kernel's longs and $30 is
  // beyond AddrCount, which CursorRig sets to $20.
  for (const int32_t address : {0x13, 0x05, 0x30}) {
    Rig r;
    CursorRig(r, 0x14, 7);
    r.st().InstructionMap[0x13] = false;  // a data row
    r.st().LineMap[0x13] = 6;
    RunToCursor(r.p.cx, address);
    // No b packet goes out, and the 0 in CursorBreak keeps the break below from writing to an
    // address that was left alone.
    EXPECT_EQ(r.p.line.Packets(), (Strings{"r 010"})) << address;
    EXPECT_EQ(r.st().CursorBreak, 0) << address;
    const size_t mark = r.Mark();
    r.Poll(BreakReport(0x15, 0, 0));
    EXPECT_EQ(r.PacketsSince(mark), (Strings{"d 000"})) << address;
  }
}

// A watchpoint: checked and green at address $20, planted in the chip.
void SetUpWatchpoint(Rig& r) {
  r.st().AddrCount = 0x21;
  r.st().LineMap[0x20] = 9;
  r.st().InstructionMap[0x20] = true;
  r.p.components.checkedRows[9] = true;
  // The text colour is what tells a watchpoint from a breakpoint; both are checked rows and are
  // planted alike.
  r.p.components.textColours[9] = kColourWatchpoint;
  r.st().CleanImage[0x20] = kMov;
  // The image does not show the breakpoint yet, so Run plants it; the chip has it already, so the
  // dump at the break brings it into the image.
  r.st().CogImage[0x20] = kMov;
  r.chip[0x20] = BREAK_INSTRUCTION;
}

TEST(Run, ReachingAWatchpointPausesAndRunsOn) {
  Rig r;
  SetUpWatchpoint(r);
  r.st().CurrentPc = 0x10;
  owlet::Run(r.p.cx);
  EXPECT_EQ(r.p.line.Packets(), (Strings{"b 020", "r 010"}));

  size_t mark = r.Mark();
  r.Poll(BreakReport(0x21, 0, 0));
  // After the dump the image holds the breakpoint at $20, so the instruction under it is executed
  // from CleanImage before the code runs on.
  EXPECT_EQ(r.PacketsSince(mark), (Strings{"d 000", "l 601F", "h A0FC", "e 020"}));
  EXPECT_EQ(r.p.ui.statusHistory[1], (Strings{"Run..", "Break", "Watch.."}));
  EXPECT_EQ(r.p.ui.status[0], "PC=$020  Z=0 C=0");
  EXPECT_EQ(r.p.ui.pumps, std::vector<int>{50});
  EXPECT_EQ(r.st().RunState, kStepThenRun);
  EXPECT_FALSE(r.st().SingleStepFlag);

  mark = r.Mark();
  r.Poll(BreakReport(8, 0, 0));
  // The step's report takes the PC from $20 to $21 and the run goes on from there, with no second
  // dump.
  EXPECT_EQ(r.PacketsSince(mark), (Strings{"r 021"}));
  EXPECT_EQ(r.p.ui.status[1], "Run..");
  EXPECT_EQ(r.st().RunState, kRunning);
}

// The same watchpoint reached by a single step: the PC goes from $1F to $20, the break is shown,
// and no packet after the dump sets the code going again.
TEST(Step, ReachingAWatchpointStops) {
  Rig r;
  SetUpWatchpoint(r);
  r.Cog(0x1F, kMov);
  r.st().CurrentPc = 0x1F;
  Step(r.p.cx);
  const size_t mark = r.Mark();
  r.Poll(BreakReport(8, 0, 0));
  EXPECT_EQ(r.PacketsSince(mark), Strings{"d 000"});
  EXPECT_EQ(r.st().CurrentPc, 0x20);
  EXPECT_EQ(r.p.ui.status[1], "Break");
  EXPECT_TRUE(r.p.ui.pumps.empty());
  EXPECT_EQ(r.st().RunState, kIdle);
}

TEST(Stop, HaltsReadsTheCogAndStartsOverAt12) {
  Rig r;
  std::vector<std::pair<std::string, int64_t>> writes;  // first packet byte, time
  // The old handler is kept and called from the new one, so the dump is still answered while the
  // time of each write is noted.
  auto answer = r.p.line.onWrite;
  r.p.line.onWrite = [&](const std::vector<uint8_t>& w) {
    writes.emplace_back(r.p.line.Packets().back(), r.p.clock.NowUs());
    answer(w);
  };
  // Every long differs, so a dump shifted or stored at the wrong address would fail the
  // comparison.
  for (int a = 0; a < kCogLongs; ++a) r.chip[a] = 0x1000u + static_cast<uint32_t>(a);
  r.st().CurrentPc = 0x20;
  r.st().RunState = kRunning;
  r.st().SingleStepFlag = true;
  // Two temporary breakpoints from an unfinished step. Stop forgets them without writing anything
  // back, as the packets below show.
  r.st().TempBreakSlots = {0x21, 0x30};
  Stop(r.p.cx);
  EXPECT_EQ(r.p.line.Packets(), (Strings{"raw 00", "p 000", "d 000"}));
  ASSERT_EQ(writes.size(), 3u);
  // In microseconds: the dump is asked for 20 ms after the packet before it.
  EXPECT_EQ(writes[2].second - writes[1].second, 20000);
  EXPECT_EQ(r.p.components.calls, (Strings{"ClearPcRow 32", "HighlightPcRow 12", "RefreshCodeColumn"}));
  EXPECT_EQ(r.st().CogImage, r.chip);
  // Stop takes the dump as the clean code too, whereas a break refreshes the image alone.
  EXPECT_EQ(r.st().CleanImage, r.chip);
  // The first cog address above the kernel's twelve longs.
  EXPECT_EQ(r.st().CurrentPc, 12);
  EXPECT_EQ(r.p.ui.status[1], "Stopped");
  EXPECT_EQ(r.st().TempBreakSlots, (std::array<int32_t, 2>{0, 0}));
  EXPECT_EQ(r.st().RunState, kIdle);
  EXPECT_FALSE(r.st().SingleStepFlag);
}

TEST(SyncBreakpoints, PlantsOnlyOnCheckedInstructionRowsAboveTheKernel) {
  struct Address {
    int32_t row;  // 0: starts no row
    bool instruction;
    bool checked;
    bool planted;
    const char* what;
  };
  // From address 10; the program ends before the last one.
  const Address addresses[] = {
      {1, true, true, true, "a kernel long: never written"},
      {2, true, true, false, "a kernel long: never planted"},
      {3, true, true, false, "a checked instruction: planted"},
      {0, false, false, false, "starts no row, row 0 checked: nothing"},
      {4, false, true, false, "checked data: nothing"},
      {5, true, true, true, "a checked instruction already planted: nothing"},
      {6, true, false, true, "an unchecked instruction: restored"},
      {0, false, false, true, "planted where no row starts: restored"},
      {7, false, true, true, "planted on data: restored"},
      {8, true, true, false, "beyond the program: left alone"},
  };
  Rig r;
  // The last address that belongs to the program is 18; the entry for 19 is checked but must be
  // left out.
  r.st().AddrCount = 19;
  // LineMap gives 0 for an address that starts no row. Row 0 is checked here, so taking that 0 for
  // a real row would plant a breakpoint at such addresses.
  r.p.components.checkedRows[0] = true;
  for (int32_t i = 0; i < 10; ++i) {
    const Address& a = addresses[i];
    const int32_t address = 10 + i;
    r.st().LineMap[address] = a.row;
    r.st().InstructionMap[address] = a.instruction;
    if (a.row != 0) r.p.components.checkedRows[a.row] = a.checked;
    if (a.planted) r.st().CogImage[address] = BREAK_INSTRUCTION;
  }
  // Address 16, or $010 in the packets, gets its instruction back from here, and 18 gets $1234.
  // CleanImage at 17 is not set, so that restore sends zeros.
  r.st().CleanImage[16] = kMov;
  r.st().CleanImage[18] = 0x1234;
  SyncBreakpoints(r.p.cx);
  EXPECT_EQ(r.p.line.Packets(), (Strings{"b 00C", "l 601F", "h A0FC", "w 010", "l 000", "h 000", "w 011",
                                         "l 1234", "h 000", "w 012"}));
  // A kernel long equal to the breakpoint is not restored, although its row starts below the
  // program's code.
  EXPECT_EQ(r.st().CogImage[10], BREAK_INSTRUCTION);
  EXPECT_EQ(r.st().CogImage[12], 0u);  // the next dump shows the planted long
  EXPECT_EQ(r.st().CogImage[16], kMov);
  EXPECT_EQ(r.st().CogImage[18], 0x1234u);
}

TEST(PortClosed, CommandsChangeStateButSendNothing) {
  struct Case {
    const char* name;
    void (*command)(Context&);
    const char* status;
    int runState;
  };
  const Case cases[] = {
      {"Run", owlet::Run, "Run..", kRunning},
      {"Step", Step, "Step", kRunning},
      {"StepOver", StepOver, "Step Over", kRunning},
      {"Stop", Stop, "Stopped", kIdle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A plain TestProgram and not a Rig, since the Rig opens the port.
    TestProgram p;
    // With the port open there would be things to send: a branch to step and, at $30, a breakpoint
    // to take out because no checked row stands there.
    p.st().CogImage[0x10] = JmpLiteral(0x20);
    p.st().CogImage[0x30] = BREAK_INSTRUCTION;
    p.st().CurrentPc = 0x10;
    p.st().AddrCount = 0x40;
    p.st().LineMap[0x10] = 3;
    p.components.checkedRows[3] = true;
    c.command(p.cx);
    EXPECT_TRUE(p.line.sent.empty());
    EXPECT_EQ(p.ui.status[1], c.status);
    EXPECT_EQ(p.st().RunState, c.runState);
    if (c.runState == kIdle) {
      // No dump can come, so Stop takes the image as it stands for the clean code.
      EXPECT_EQ(p.st().CleanImage, p.st().CogImage);
      EXPECT_EQ(p.st().CurrentPc, 12);
    }
    // The closed port holds the poll back even after Run and Step, which leave the state at
    // running; the report's four bytes stay unread.
    p.line.Feed(BreakReport(0x21, 0, 0));
    PollKernel(p.cx);
    EXPECT_EQ(p.line.Pending(), 4);
  }
}

}  // namespace
}  // namespace owlet
