/*
 * Feeds the debugger menu and timer events while the virtual chip answers in the same process. The
 * constructor assembles the example and puts it into the engine before the port opens and the load
 * sequence runs. After that, Command starts an action and Ticks moves the virtual clock on, so a
 * result has to be waited for. Break joins the two and then compares the listing with cog memory.
 */
#include "tests/integration/debugger_on_sim.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/byte_order.h"
#include "core/kernel_link.h"
#include "core/load_program.h"
#include "core/program_flow.h"
#include "listing/listing_commands.h"
#include "listing/listing_ops.h"
#include "listing/scanner.h"
#include "text/number_text.h"

namespace owlet::integration {

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string FirstWord(const std::string& text) { return text.substr(0, text.find(' ')); }

}  // namespace

DebuggerOnSim::DebuggerOnSim(const std::string& exampleName)
    : path(std::string(OWLET_EXAMPLES) + "/" + exampleName) {
  parts.WireListing(cx, rows);
  program = pasm::Assemble(ReadFile(path));
  if (!program.ok()) {
    // ADD_FAILURE does not end the test: its body still runs, with the port unopened and nothing
    // loaded.
    ADD_FAILURE() << pasm::FormatErrors(program, exampleName);
    return;
  }
  engine.Load(program.image, program.firstOrgOffset, program.clockHz);
  st().SourcePath = path;
  OpenPort(cx);
  LoadProgram(cx);
}

void DebuggerOnSim::Command(MenuId item) { Dispatch(cx, Event::MenuCommand(item)); }

void DebuggerOnSim::TicksUntilIdle(int maxTicks) {
  for (int ticks = 0; st().RunState != kIdle && ticks < maxTicks; ++ticks) Ticks(1);
}

void DebuggerOnSim::Ticks(int count) {
  for (int i = 0; i < count; ++i) {
    clock.SleepMs(kTickMs);
    Dispatch(cx, Event::Of(EventKind::TimerTick, WindowId::Main));
  }
}

int32_t DebuggerOnSim::Break(MenuId item, int maxTicks) {
  Command(item);
  TicksUntilIdle(maxTicks);
  // These expectations are not fatal, so after a timeout the caller still gets whatever CurrentPc
  // holds.
  EXPECT_EQ(st().RunState, kIdle) << "no break within " << maxTicks << " ticks";
  EXPECT_EQ(ui.status[1], "Break");
  ExpectCodeColumnShowsChip();
  ExpectOnlyPcRowHighlighted();
  return st().CurrentPc;
}

int32_t DebuggerOnSim::Address(const std::string& label) const {
  for (const pasm::ListedLine& line : program.lines) {
    // A line indented with a space has an empty first word, so it matches no label.
    if (line.cogAddress >= 0 && FirstWord(line.text) == label) return line.cogAddress;
  }
  ADD_FAILURE() << "no label " << label;
  return 0;
}

uint32_t DebuggerOnSim::Assembled(int32_t address) const {
  // With firstOrgOffset 0, cog address 12 is read from bytes 48 to 51. A long past the image's end
  // counts as 0.
  const size_t at = program.firstOrgOffset + 4 * static_cast<size_t>(address);
  if (at + 4 > program.image.size()) return 0;
  return LittleEndianLong(program.image.data() + at);
}

uint32_t DebuggerOnSim::Chip(int32_t address) {
  return engine.CogRef().Ram()[static_cast<size_t>(CogAddress(address))];
}

// LineMap holds 0 for an address without a row, which would pick row 0 here, so
// ExpectCodeColumnShowsChip skips those addresses first.
ListingRow& DebuggerOnSim::RowOf(int32_t address) {
  return listing().Rows.at(static_cast<size_t>(st().LineMap[CogAddress(address)]));
}

void DebuggerOnSim::SetChecked(int32_t address, bool checked) { RowOf(address).Checked = checked; }

void DebuggerOnSim::UncheckAll() {
  for (ListingRow& row : listing().Rows) row.Checked = false;
}

void DebuggerOnSim::ExpectCodeColumnShowsChip() {
  for (int32_t a = 0; a < st().AddrCount; ++a) {
    if (st().LineMap[a] == 0) continue;
    const uint32_t chip = Chip(a);
    const uint32_t shown = chip == BREAK_INSTRUCTION ? Assembled(a) : chip;
    const std::string text = RowOf(a).AddrText;
    EXPECT_EQ(text, Hex(static_cast<uint32_t>(a), 3) + " " + Hex(shown, 8)) << "address " << a;
    EXPECT_EQ(text.find("5CFC1200"), std::string::npos) << "address " << a;
  }
}

void DebuggerOnSim::ExpectOnlyPcRowHighlighted() {
  const int32_t pcRow = st().LineMap[CogAddress(st().CurrentPc)];
  for (size_t r = 0; r < listing().Rows.size(); ++r) {
    // Other rows must have no background at all in their first column, so a colour left behind
    // from an earlier break fails too.
    const std::optional<uint32_t> expected =
        static_cast<int32_t>(r) == pcRow ? std::optional<uint32_t>(kColourPcRow) : std::nullopt;
    EXPECT_EQ(listing().Rows[r].Background[0], expected) << "row " << r;
  }
}

}  // namespace owlet::integration
