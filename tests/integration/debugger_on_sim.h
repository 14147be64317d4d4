#pragma once
// The debugger as the user drives it, against the virtual Propeller in the
// same process: the real execution control, listing and kernel link, the
// engine loaded with an example as owlet-sim loads it, every pause and every
// timer tick on the virtual clock.

#include <cstdint>
#include <memory>
#include <string>

#include "core/context.h"
#include "core/virtual_clock.h"
#include "core/listing_model.h"
#include "sim/chip/kernel_engine.h"
#include "sim/chip/sim_serial_port.h"
#include "sim/pasm/pasm.h"
#include "tests/support/recording_parts.h"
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

struct DebuggerOnSim {
  VirtualClock clock;
  sim::KernelEngine engine;
  sim::SimSerialPortOpener ports{engine, clock, kSimComNr};
  std::unique_ptr<DebugState> state = std::make_unique<DebugState>();
  testing::RecordingUiHost ui{clock};
  MenuModel menu;
  // The listing is the real one, behind the recorder; every call is still
  // recorded, and so are the viewers' and the pin window's.
  testing::RecordingParts parts;
  Listing rows;
  Context cx{*state, ui, clock, ports, menu, parts};
  pasm::Program program;
  std::string path;

  // Assembles examples/<name> (or the file at an absolute path), puts it
  // into the chip, opens the port and runs the load sequence on it.
  explicit DebuggerOnSim(const std::string& exampleName);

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
  // What the chip itself holds there.
  uint32_t Chip(int32_t address);

  ListingRow& RowOf(int32_t address);
  void SetChecked(int32_t address, bool checked);
  void UncheckAll();

  // After a break or a stop: the code column shows what the chip holds, and
  // the instruction a breakpoint replaced where one is planted.
  void ExpectCodeColumnShowsChip();
  // Exactly one row has the program counter's colour: the row of CurrentPc.
  void ExpectOnlyPcRowHighlighted();
};

}  // namespace owlet::integration
