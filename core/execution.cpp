#include "core/execution.h"

#include <algorithm>
#include <iterator>

#include "p8x32a/byte_order.h"
#include "p8x32a/kernel_protocol.h"
#include "core/instruction_class.h"
#include "core/kernel_link.h"
#include "text/number_text.h"

namespace owlet {

namespace kernel = p8x32a::kernel;

namespace {

using kernel::kBreakReportTag;
using kernel::kPinReportTag;
using kernel::kRefusedReportTag;
using kernel::kTextReportTag;
// The kernel executes a stepped instruction in its own slot, so the return
// address it reports for a step is always this one.
constexpr int32_t kStepReturnAddress = 8;
constexpr int kStepPauseRounds = 10;   // 100 ms
constexpr int kWatchPauseRounds = 50;  // 500 ms
// The program's text comes two characters a group, as fast as the line
// brings it: one poll takes at most this many groups (far more than a tick
// of the line brings) before the report that may follow them.
constexpr int kTextGroupsPerPoll = 1024;

void Send(Context& cx, char letter, int32_t address) {
  SendCommand(cx, letter, static_cast<uint32_t>(address));
}

bool Planted(const DebugState& st, int32_t address) {
  return st.CogImage[CogAddress(address)] == BREAK_INSTRUCTION;
}

// Puts back the instruction a breakpoint replaced.
void Restore(Context& cx, int32_t address) {
  const int32_t a = CogAddress(address);
  WriteCogLong(cx, cx.st.CleanImage[a], a);
}

// Where a branch goes when it is taken: its literal source field, or the low
// nine bits of the register the field names. A RET's field holds what its
// CALL wrote into the cog, so the image is read, not the loaded code.
int32_t BranchTarget(const DebugState& st, uint32_t c) {
  const int32_t source = SourceField(c);
  if (HasLiteralSource(c)) return source;
  return SourceField(st.CogImage[source]);
}

void PlantTempBreakpoints(Context& cx) {
  for (int32_t& slot : cx.st.TempBreakSlots) {
    if (slot == 0) continue;  // a target of address 0 is never trapped
    if (Planted(cx.st, slot)) {
      // The user's breakpoint there traps and stays in place.
      slot = 0;
      continue;
    }
    cx.st.CleanImage[slot] = cx.st.CogImage[slot];
    Send(cx, kernel::kPlantBreakpoint, slot);
  }
}

bool IsCursorBreak(const DebugState& st, int32_t address) {
  return st.CursorBreak != 0 && address == st.CursorBreak;
}

// Whether the row at the address is checked: a breakpoint the user wants.
bool Wanted(Context& cx, int32_t a) {
  return TakesBreakpoint(cx.st, a) && cx.components.listing.RowChecked(cx.st.LineMap[a]);
}

// planted: the chip holds a breakpoint at pc.
void StepBranch(Context& cx, int32_t pc, uint32_t c, bool planted) {
  DebugState& st = cx.st;
  // After the last address the next one wraps to 0, which leaves the slot empty.
  st.TempBreakSlots[0] = CogAddress(pc + 1);
  st.TempBreakSlots[1] = BranchTarget(st, c);
  if (st.StepOverFlag && IsCallWithLiteralTarget(c)) st.TempBreakSlots[1] = 0;
  PlantTempBreakpoints(cx);
  // SyncBreakpoints plants it again before the next run or step while its
  // row stays checked; the cog image shows it out, as the run that follows
  // a step off a breakpoint does not read the cog again.
  if (planted) {
    Restore(cx, pc);
    st.CogImage[pc] = st.CleanImage[pc];
  }
  Send(cx, kernel::kRunFrom, pc);
}

void ExecuteInPlace(Context& cx, uint32_t instruction, int32_t pc) {
  SendLong(cx, instruction);
  Send(cx, kernel::kExecuteLong, pc);
}

std::string BreakPositionText(int32_t pc, uint32_t flags) {
  return "PC=$" + PadLeft(HexText(pc), 3) + "  Z=" + (kernel::BreakZ(flags) ? "1" : "0") +
         " C=" + (kernel::BreakC(flags) ? "1" : "0");
}

// Starts one step at CurrentPc. A step the user asks for executes a no-op in
// place of a wait, so that stepping never hangs on one; the step that starts
// a run executes the wait itself, as the program would, so that a run past a
// breakpoint keeps the program's timing.
void BeginStep(Context& cx, bool replaceWait) {
  DebugState& st = cx.st;
  DiscardInput(cx);
  const int32_t pc = CogAddress(st.CurrentPc);
  const uint32_t c = Planted(st, pc) ? st.CleanImage[pc] : st.CogImage[pc];
  // A row checked just now has its breakpoint in the chip although the cog
  // image does not show it yet: stepped as it stands there, the breakpoint
  // would run instead of the instruction.
  const bool planted = Planted(st, pc) || Wanted(cx, pc);
  if (IsBranch(c)) {
    StepBranch(cx, pc, c, planted);
  } else if (replaceWait && IsWait(c)) {
    // The long 0 never executes (its condition is "never"), so the wait is
    // skipped.
    ExecuteInPlace(cx, 0, pc);
    cx.ui.SetStatusText(1, "NOP Step");
  } else if (planted) {
    // The replaced instruction runs in the breakpoint's place; the
    // breakpoint stays planted.
    ExecuteInPlace(cx, c, pc);
  } else {
    Send(cx, kernel::kStepAt, pc);
  }
  cx.components.listing.ClearPcRow(pc);
  st.RunState = kRunning;
  st.SingleStepFlag = true;
}

// The first half of a run from a breakpoint or past a watchpoint.
void StepToRunOn(Context& cx) { BeginStep(cx, false); }

// Run to Cursor's breakpoint goes once the program stands still, whether it
// stopped there or elsewhere; a breakpoint the user checked there stays.
void RemoveCursorBreak(Context& cx) {
  DebugState& st = cx.st;
  const int32_t a = st.CursorBreak;
  st.CursorBreak = 0;
  if (a == 0 || Wanted(cx, a)) return;
  Restore(cx, a);
  st.CogImage[a] = st.CleanImage[a];
}

// A watchpoint stops a step but only pauses a run. Its mark is the green
// text, whatever the check box shows.
bool PausesAtWatchpoint(Context& cx) {
  return cx.components.listing.FirstColumnTextColour(cx.st.LineMap[cx.st.CurrentPc]) > 0 && !cx.st.SingleStepFlag;
}

// A break while a plain run or step was awaited: show where the code stands.
// runsOn: a watchpoint of a run, which goes on after the pause. what: the
// status text that says why the code stopped.
void ShowBreak(Context& cx, uint32_t flags, bool runsOn, const char* what) {
  DebugState& st = cx.st;
  st.RunState = kIdle;
  const int32_t row = st.LineMap[st.CurrentPc];
  cx.components.listing.HighlightPcRow(st.CurrentPc);
  cx.ui.SetStatusText(0, BreakPositionText(st.CurrentPc, flags));
  cx.ui.SetStatusText(1, what);
  if (cx.ui.IsOpen(WindowId::CogViewer)) cx.components.viewers.RefreshCogViewer();
  if (cx.ui.IsOpen(WindowId::HubViewer)) {
    cx.components.viewers.RefreshHubViewer();
  }
  cx.components.listing.EnsureRowVisible(row);
  cx.components.viewers.DrawPins(st.CogImage[kInaRegister]);
  if (runsOn) {
    cx.ui.SetStatusText(1, "Watch..");
    // A Stop chosen during the pause is carried out, not lost: without it a
    // tight watched loop could hardly be stopped.
    if (cx.ui.PumpEvents(kWatchPauseRounds)) {
      Stop(cx);
      return;
    }
    st.StepOverFlag = false;
    StepToRunOn(cx);
    st.RunState = kStepThenRun;
    st.SingleStepFlag = false;
  }
}

void HandleBreakReport(Context& cx, uint32_t word) {
  DebugState& st = cx.st;
  const uint32_t flags = (word >> 16) & 0x7FF;
  // No breakpoint stopped the code: it jumped to the kernel's entry, where it
  // now stands (the return address is 1); nothing runs on from there.
  const bool jumped = kernel::BreakJumpedToEntry(word >> 16);
  const auto returnAddress = static_cast<int32_t>(kernel::BreakReturnAddress(flags));
  // A trap at address 511 reports return address 0; it wraps back to 511.
  st.CurrentPc = returnAddress == kStepReturnAddress ? CogAddress(st.CurrentPc + 1)
                                                     : CogAddress(returnAddress - 1);
  for (int32_t& slot : st.TempBreakSlots) {
    if (slot == 0) continue;
    Restore(cx, slot);
    slot = 0;
  }
  // The step off a breakpoint that landed on Run to Cursor's row is there.
  const bool firstHalf = !jumped && st.RunState == kStepThenRun && !IsCursorBreak(st, st.CurrentPc);
  const bool runsOn = firstHalf || (!jumped && PausesAtWatchpoint(cx) && !IsCursorBreak(st, st.CurrentPc));
  if (firstHalf) {
    // The step off a breakpoint or a watchpoint shows nothing, so the cog
    // is not read again: that would hold every pass of a watchpoint up by
    // the dump's 180 ms. The cog image stays right where the marks need it:
    // the step put back what it planted, and its own breakpoint is noted
    // as taken out. The step took the breakpoint under it out of the chip,
    // and a branch does not come back to it by itself: the marks are
    // planted again before the code runs on.
    SyncBreakpoints(cx);
    Send(cx, kernel::kRunFrom, st.CurrentPc);
    st.RunState = kRunning;
    cx.ui.SetStatusText(1, "Run..");
    return;
  }
  // Before the dump, so that it shows the instruction back in place.
  if (!runsOn) RemoveCursorBreak(cx);
  CogDump(cx);
  cx.components.listing.RefreshCodeColumn();
  ShowBreak(cx, flags, runsOn, jumped ? "the code jumped to the kernel at 0" : "Break");
}

// The reports the kernel may send unasked; each tag's first byte is
// kReportTagByte.
constexpr uint32_t kReportTags[] = {kBreakReportTag, kPinReportTag, kTextReportTag, kRefusedReportTag};
static_assert(std::all_of(std::begin(kReportTags), std::end(kReportTags),
                          [](uint32_t tag) { return (tag & 0xFF) == kernel::kReportTagByte; }));

bool IsReportTag(const uint8_t* group) {
  const uint32_t tag = p8x32a::LittleEndianLong(group) & 0xFFFF;
  return std::find(std::begin(kReportTags), std::end(kReportTags), tag) != std::end(kReportTags);
}

bool IsSecondTagByte(uint8_t byte) {
  return std::any_of(std::begin(kReportTags), std::end(kReportTags),
                     [byte](uint32_t tag) { return byte == (tag >> 8); });
}

// Whether the group ends with what could be the first bytes of a report: the
// tags' first byte, then the second one of a tag.
bool EndsWithReportStart(const uint8_t* group) {
  for (int at = 1; at < 4; ++at) {
    if (group[at] != kernel::kReportTagByte) continue;
    if (at == 3 || IsSecondTagByte(group[at + 1])) return true;
  }
  return false;
}

// A stray byte (line noise, the rest of a report a discard cut short) shifts
// every later group, and no report would ever be recognised again: bytes are
// dropped one at a time until a report's tag lines up. The rest of a report
// that has begun is waited for within the line's time-outs; a group of noise
// with nothing after it is dropped. False when no report lined up.
bool AlignToReport(Context& cx, uint8_t* group) {
  for (int dropped = 0; !IsReportTag(group); ++dropped) {
    if (dropped >= kSerialBufferBytes) return false;  // a line that brings only noise
    if (BytesAvailable(cx) == 0 && !EndsWithReportStart(group)) return false;
    std::copy(group + 1, group + 4, group);
    if (ReadBytes(cx, group + 3, 1) < 1) return false;
  }
  return true;
}

void HandlePinReport(Context& cx) {
  // Bytes that do not come in time count as 0.
  uint8_t levels[4] = {};
  ReadBytes(cx, levels, 4);
  cx.components.viewers.DrawPins(p8x32a::LittleEndianLong(levels));
}

}  // namespace

void SyncBreakpoints(Context& cx) {
  DebugState& st = cx.st;
  const int32_t count = std::clamp(st.AddrCount, 0, kCogLongs);
  // The kernel's longs are never written.
  for (int32_t a = kUserCodeStart; a < count; ++a) {
    const bool planted = Planted(st, a);
    // Run to Cursor's breakpoint on the current address goes in only once
    // the code has stepped off it.
    const bool cursor = IsCursorBreak(st, a) && a != CogAddress(st.CurrentPc);
    if (Wanted(cx, a) || cursor) {
      // CogImage is left as it is: the next cog dump shows the planted long.
      if (!planted) Send(cx, kernel::kPlantBreakpoint, a);
    } else if (planted) {
      Restore(cx, a);
      st.CogImage[a] = st.CleanImage[a];
    }
  }
}

void StepOnce(Context& cx) { BeginStep(cx, true); }

void Run(Context& cx) {
  DebugState& st = cx.st;
  SyncBreakpoints(cx);
  cx.components.viewers.RefreshCogViewer();
  const int32_t pc = CogAddress(st.CurrentPc);
  cx.components.listing.ClearPcRow(pc);
  // CogImage does not show a breakpoint planted just now, so only one that
  // was already in the chip is stepped off first, and the code steps off
  // Run to Cursor's row so as to stop when it comes back there.
  if (Planted(st, pc) || IsCursorBreak(st, pc)) {
    cx.ui.SetStatusText(1, "Step");
    st.StepOverFlag = false;
    StepToRunOn(cx);
    // The step's report can only be read after this, so it always counts as
    // the first half of the run.
    if (cx.ui.PumpEvents(kStepPauseRounds)) {
      Stop(cx);
      return;
    }
    st.RunState = kStepThenRun;
    st.SingleStepFlag = false;
    return;
  }
  Send(cx, kernel::kRunFrom, pc);
  st.RunState = kRunning;
  st.SingleStepFlag = false;
  cx.ui.SetStatusText(1, "Run..");
}

void Step(Context& cx) {
  SyncBreakpoints(cx);
  cx.ui.SetStatusText(1, "Step");
  cx.st.StepOverFlag = false;
  StepOnce(cx);
}

void StepOver(Context& cx) {
  SyncBreakpoints(cx);
  cx.ui.SetStatusText(1, "Step Over");
  cx.st.StepOverFlag = true;
  StepOnce(cx);
}

void Stop(Context& cx) {
  DebugState& st = cx.st;
  if (st.PortOpen()) SendRawByte(cx, kernel::kRawStop);
  cx.components.listing.ClearPcRow(CogAddress(st.CurrentPc));
  st.RunState = kIdle;
  st.SingleStepFlag = false;
  Send(cx, kernel::kStopCode, 0);
  cx.components.listing.HighlightPcRow(kUserCodeStart);
  cx.clock.SleepMs(kRawByteSettleMs);
  CogDump(cx);
  cx.components.listing.RefreshCodeColumn();
  // The kernel restarts the code from the hub, so what the cog now holds is
  // the code without breakpoints.
  st.CleanImage = st.CogImage;
  st.CurrentPc = kUserCodeStart;
  cx.ui.SetStatusText(1, "Stopped");
  st.TempBreakSlots = {0, 0};
  st.CursorBreak = 0;
}

void RunToCursor(Context& cx, int32_t address) {
  // Only where a checked row's breakpoint could go: anywhere else it would
  // overwrite data or the kernel, and taking it out again would write the
  // long there back over what the program made of it.
  const int32_t a = CogAddress(address);
  cx.st.CursorBreak = TakesBreakpoint(cx.st, a) && a < cx.st.AddrCount ? a : 0;
  Run(cx);
}

// The program's text that has come goes to the Terminal first, then at most
// one break or pin report is handled. A refusal says the kernel dropped bytes
// of a burst, which this debugger never sends: it is passed over.
void PollKernel(Context& cx) {
  if (cx.st.RunState == kIdle) return;
  std::string text;
  for (int groups = 0; groups < kTextGroupsPerPoll && BytesAvailable(cx) >= 4; ++groups) {
    uint8_t head[4] = {};
    ReadBytes(cx, head, 4);
    if (!AlignToReport(cx, head)) break;
    const uint32_t word = p8x32a::LittleEndianLong(head);
    const uint32_t tag = word & 0xFFFF;
    if (tag == kTextReportTag) {
      for (int i = 2; i < 4; ++i)
        if (head[i] != 0) text += static_cast<char>(head[i]);
      continue;
    }
    if (tag == kRefusedReportTag) continue;
    if (!text.empty()) cx.components.viewers.ShowProgramText(text);
    text.clear();
    if (tag == kBreakReportTag) {
      HandleBreakReport(cx, word);
    } else {
      HandlePinReport(cx);
    }
    return;
  }
  if (!text.empty()) cx.components.viewers.ShowProgramText(text);
}

}  // namespace owlet
