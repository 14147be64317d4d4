#pragma once
// The debugger as the user drives it, against the virtual Propeller in the
// same process: the real execution control, listing and kernel link, the
// chip loaded with an example as owlet-sim loads it (into the kernel
// stand-in, or as the image --build-image makes, booted on the whole chip
// with the real debug kernel), every pause and every timer tick on the
// virtual clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/context.h"
#include "core/listing_model.h"
#include "core/virtual_clock.h"
#include "sim/board/board.h"
#include "sim/standin/kernel_stand_in.h"
#include "sim/link/sim_serial_port.h"
#include "toolchain/pasm/pasm.h"
#include "tests/support/recording_components.h"
#include "tests/support/recording_ui_host.h"

namespace owlet::integration {

// The COM number owlet-sim serves by default, and the debugger's default.
constexpr int kSimComNr = 6;
// The main window's timer.
constexpr int kTickMs = 40;
// A source of tests/fixtures/integration.
inline std::string Fixture(const std::string& name) {
  return std::string(OWLET_FIXTURES) + "/integration/" + name;
}

// Four seconds of the timer: far beyond any break the examples lead to.
constexpr int kMaxBreakTicks = 100;

// The far end of the line: the built-in stand-in, or the debug kernel of
// kernel/ in an image on the whole chip.
enum class Far { kStandIn, kKernel };

std::string FarName(const ::testing::TestParamInfo<Far>& info);

// The board as the far end of the line on the virtual clock: it runs as far
// as the clock has gone, however far the clock jumps (a board served in
// real time lets the chip fall behind a slow host instead).
class BoardOnClock : public sim::SerialEnd {
public:
  explicit BoardOnClock(sim::Board& board) : board_(board) {}
  void Receive(const uint8_t* data, int n) override { board_.Receive(data, n); }
  void AdvanceTo(int64_t nowUs) override;
  int Available() override { return board_.Available(); }
  int Take(uint8_t* buffer, int n) override { return board_.Take(buffer, n); }

private:
  sim::Board& board_;
  bool started_ = false;
  int64_t startUs_ = 0;
  uint64_t startClock_ = 0;
};

struct DebuggerOnSim {
  VirtualClock clock;
  Far far;
  sim::KernelStandIn engine;
  sim::Chip wholeChip;  // with the real kernel
  std::unique_ptr<sim::Board> board;
  std::unique_ptr<BoardOnClock> boardEnd;
  sim::SimSerialPortOpener ports;
  std::unique_ptr<DebugState> state = std::make_unique<DebugState>();
  testing::RecordingUiHost ui{clock};
  MenuModel menu;
  // The listing is the real one, behind the recorder; every call is still
  // recorded, and so are the viewers' and the pin window's.
  testing::RecordingComponents components;
  Listing rows;
  Context cx{*state, ui, clock, ports, menu, components};
  pasm::Program program;
  std::string path;

  // Assembles examples/<name> (or the file at an absolute path), puts it
  // into the chip, opens the port and runs the load sequence on it.
  explicit DebuggerOnSim(const std::string& exampleName, Far kernel = Far::kStandIn);

  DebugState& st() { return *state; }
  Listing& listing() { return rows; }

  void Command(MenuId item);
  // Timer ticks until nothing is awaited any more or maxTicks have passed.
  void TicksUntilIdle(int maxTicks);
  void Ticks(int count);
  // Gives the command and waits for the break it leads to; then checks what
  // must hold after every break. Returns the new CurrentPc.
  int32_t Break(MenuId item, int maxTicks = kMaxBreakTicks);

  // The cog address of a label of the example.
  int32_t Address(const std::string& label) const;
  // The long the assembler put at a cog address.
  uint32_t Assembled(int32_t address) const;
  // The long the cog loaded there: the assembled one, and past the code
  // whatever follows it in hub RAM.
  uint32_t Loaded(int32_t address);
  // The real kernel's slot (3) and scratch register (9), which hold what it
  // did last when it dumped them.
  bool KernelScratch(int32_t address) const { return board && (address == 3 || address == 9); }
  // What the chip itself holds there.
  uint32_t Chip(int32_t address);

  ListingRow& RowOf(int32_t address);
  void SetChecked(int32_t address, bool checked);
  void UncheckAll();

  // After a break or a stop: the code column shows what the chip holds, and
  // the instruction a breakpoint replaced where one is planted (the real
  // kernel's own longs as they stood when it dumped them).
  void ExpectCodeColumnShowsChip();
  // Exactly one row has the program counter's colour: the row of CurrentPc.
  void ExpectOnlyPcRowHighlighted();
};

}  // namespace owlet::integration
