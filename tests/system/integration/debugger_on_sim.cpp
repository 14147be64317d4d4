#include "tests/system/integration/debugger_on_sim.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "p8x32a/byte_order.h"
#include "core/kernel_link.h"
#include "core/load_program.h"
#include "core/program_flow.h"
#include "listing/listing_commands.h"
#include "listing/listing_ops.h"
#include "listing/scanner.h"
#include "toolchain/kernel_image/debug_image.h"
#include "toolchain/image/program_image.h"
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

std::string ExamplePath(const std::string& name) {
  return name.starts_with('/') ? name : std::string(OWLET_EXAMPLES) + "/" + name;
}

// The example's image with the debug kernel, booted on the whole chip.
std::unique_ptr<sim::Board> KernelBoard(sim::Chip& chip, const std::string& path, Far far) {
  if (far != Far::kKernel) return nullptr;
  std::string error;
  std::optional<std::vector<uint8_t>> bytes = image::BuildDebugImage(pasm::Assemble(ReadFile(path)), 0, error);
  std::optional<image::ProgramImage> image;
  if (bytes) image = image::CheckProgramImage(*bytes, image::ImageKind::kBinary, error);
  if (!image) {
    ADD_FAILURE() << path << ": " << error;
    return nullptr;
  }
  auto board = std::make_unique<sim::Board>(chip, *image, sim::BoardOptions{});
  // The program has run a while when the debugger comes: the monitor listens.
  board->RunFor(static_cast<uint64_t>(chip.ClockHz() / 50));
  return board;
}

}  // namespace

void BoardOnClock::AdvanceTo(int64_t nowUs) {
  // The first call only fixes the origin, so clocks the board ran before the line came into use
  // are not counted against it.
  if (!started_) {
    started_ = true;
    startUs_ = nowUs;
    startClock_ = board_.Elapsed();
  }
  const auto hz = static_cast<uint64_t>(board_.ChipRef().ClockHz());
  const auto us = static_cast<uint64_t>(std::max<int64_t>(0, nowUs - startUs_));
  // The target is always worked out from the origin, so rounding does not add up over calls. Whole
  // seconds and the remainder are scaled apart to keep the products small: at 80 MHz, 40,000 us
  // gives 0 + 3,200,000 clocks.
  const uint64_t target = startClock_ + us / 1'000'000 * hz + us % 1'000'000 * hz / 1'000'000;
  // The test also keeps the unsigned subtraction from wrapping when the board is already past the
  // target.
  if (target > board_.Elapsed()) board_.RunFor(target - board_.Elapsed());
}

std::string FarName(const ::testing::TestParamInfo<Far>& info) {
  return info.param == Far::kKernel ? "Kernel" : "StandIn";
}

// Members initialise in the order of their declaration, and path comes last there; the board
// therefore gets its own ExamplePath call instead of reading path.
DebuggerOnSim::DebuggerOnSim(const std::string& exampleName, Far kernel)
    : far(kernel),
      board(KernelBoard(wholeChip, ExamplePath(exampleName), kernel)),
      boardEnd(board ? std::make_unique<BoardOnClock>(*board) : nullptr),
      ports(boardEnd ? static_cast<sim::SerialEnd&>(*boardEnd) : engine, clock, kSimComNr),
      path(ExamplePath(exampleName)) {
  components.WireListing(cx, rows);
  program = pasm::Assemble(ReadFile(path));
  if (!program.ok()) {
    ADD_FAILURE() << pasm::FormatErrors(program, exampleName);
    return;
  }
  if (!board) engine.Load(program.image, program.firstOrgOffset, program.clockHz);
  // LoadProgram works from SourcePath, so it is set first.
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
  EXPECT_EQ(st().RunState, kIdle) << "no break within " << maxTicks << " ticks";
  // A run that ends idle for another reason, such as a jump to the kernel, fails here; such tests
  // use Command and TicksUntilIdle instead.
  EXPECT_EQ(ui.status[1], "Break");
  ExpectCodeColumnShowsChip();
  ExpectOnlyPcRowHighlighted();
  return st().CurrentPc;
}

int32_t DebuggerOnSim::Address(const std::string& label) const {
  for (const pasm::ListedLine& line : program.lines) {
    // An indented line has an empty first word, so only text in the first column can match a
    // label.
    if (line.cogAddress >= 0 && FirstWord(line.text) == label) return line.cogAddress;
  }
  ADD_FAILURE() << "no label " << label;
  return 0;
}

uint32_t DebuggerOnSim::Assembled(int32_t address) const {
  const size_t at = program.firstOrgOffset + 4 * static_cast<size_t>(address);
  // Addresses past the image, such as RES longs, read as 0.
  if (at + 4 > program.image.size()) return 0;
  return p8x32a::LittleEndianLong(program.image.data() + at);
}

uint32_t DebuggerOnSim::Loaded(int32_t address) {
  const sim::Hub& hub = board ? wholeChip.HubRef() : engine.HubRef();
  // With firstOrgOffset 0, address 12 is read from hub $18 + $30 = $48.
  return hub.ReadLong(0x18 + program.firstOrgOffset + 4 * static_cast<uint32_t>(CogAddress(address)));
}

uint32_t DebuggerOnSim::Chip(int32_t address) {
  const sim::Cog& cog = board ? wholeChip.CogAt(1) : engine.CogRef();
  return cog.Ram()[static_cast<size_t>(CogAddress(address))];
}

ListingRow& DebuggerOnSim::RowOf(int32_t address) {
  // A LineMap entry of 0 stands for no row, yet would yield row 0 here; check the entry first
  // where an address may have none.
  return listing().Rows.at(static_cast<size_t>(st().LineMap[CogAddress(address)]));
}

void DebuggerOnSim::SetChecked(int32_t address, bool checked) { RowOf(address).Checked = checked; }

void DebuggerOnSim::UncheckAll() {
  for (ListingRow& row : listing().Rows) row.Checked = false;
}

void DebuggerOnSim::ExpectCodeColumnShowsChip() {
  for (int32_t a = board ? kUserCodeStart : 0; a < st().AddrCount; ++a) {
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
    const std::optional<uint32_t> expected =
        static_cast<int32_t>(r) == pcRow ? std::optional<uint32_t>(kColourPcRow) : std::nullopt;
    EXPECT_EQ(listing().Rows[r].Background[0], expected) << "row " << r;
  }
}

}  // namespace owlet::integration
