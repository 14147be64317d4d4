// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole P8X32A: eight cogs on one system clock, the hub (32 KB of RAM,
// the 32 KB ROM, locks, the cog rotation), the counters and the 32 pins, as
// the chip's published Verilog (dig.v and the modules it includes) clocks
// them.
//
// The clock convention (shared with the co-simulation of dig.v):
// - Reset() is the chip held in reset (nres low) and released. Clock() counts
//   the rising edges of clk_cog since then: clock 0 is the first rising edge
//   after nres goes high, and after Run(n) from reset edges 0..n-1 have
//   happened and Clock() == n. "During clock t" means the time between
//   edge t-1 and edge t, which is what edge t samples.
// - CNT reads t during clock t: the Verilog's cnt register (which nres does
//   not reset) counts from 0 while nres is low, so the co-simulation holds it
//   at 0 in reset. A reset that follows a reboot (RunStop::kReboot) leaves
//   CNT counting on: during the new clock 0 it reads the clock after the
//   edge of the reboot. CNT as a source operand is sampled at the instruction's
//   third clock, so "mov x, cnt" starting at clock t gives t + 2.
// - The hub rotation starts with reset: ena_bus is 1 during odd clocks, and
//   the hub latches cog n's request at edge 16k + 2n + 3 (cog 7's first window
//   in the first rotation falls on edge 1, where bus_sel is still 0). A hub
//   instruction of cog n starting at clock t takes 8 clocks when
//   t = 2n (mod 16), up to 23 otherwise.
// - After reset cog 0 loads 496 longs from the booter at $F800 (PAR = 0),
//   its first load request taken at edge 19; it executes the first booter
//   instruction from clock 8204 on.
// - Pin inputs: the level of a pin during clock t is what its drivers hold
//   during clock t (OR of the outputs of the cogs whose DIRA drives it), else
//   the external level the devices set for clock t. This is dig.v's pin_in
//   computed from its pin_out and pin_dir of the same clock. Outputs that the
//   PLL drives are seen as they stand right after the rising edge of clk_cog
//   (clk_pll, at twice the rate, rises with it).
//
// Every observable result (hub RAM, the pins, the clock at which each
// changes) is exact at Clock(). A cog's own RAM, PC and flags are those after
// the instruction in flight at Clock() has finished (a wait shows before its
// end): a cog that touches nothing shared runs ahead alone.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "p8x32a/memory.h"
#include "sim/chip/cog.h"
#include "sim/chip/hub.h"
#include "sim/chip/pins.h"

namespace owlet::sim {

struct Machine;

inline constexpr uint32_t kBooterAddress = 0xF800;
inline constexpr uint32_t kInterpreterAddress = 0xF004;
// The hub addresses of the ROM's programs (and a test's replacement):
// kRomBase up to $FFFF.
using p8x32a::kRomBase;
inline constexpr uint32_t kRomBytes = p8x32a::kHubBytes - p8x32a::kRomBase;

// What the simulator does not reproduce, reported the first time a program
// uses it.
enum class NotReproduced {
  kVideoPicture,  // VCFG selects a video mode: pins and WAITVID timing are
                  // simulated, no picture is made
  kAnalogInput,   // a counter in a detector mode with feedback (the
                  // sigma-delta converter's form) reads a pin as a logic level
  kClockStartup,  // CLKSET switches to the crystal or the PLL before it could
                  // have settled (10 ms): here they are ready at once
};

// Why Run returned.
enum class RunStop {
  kClock,     // the requested clock was reached
  kReboot,    // a CLKSET with bit 7 set asks for a reboot (Clock() is the
              // edge at which the chip's reset circuit sees it)
  kTrap,      // a cog reached its trap address (SetTrap)
  kStepDone,  // a cog started with Step finished its one instruction
  kClockOff,  // with StopWhenClockOff: a CLKSET selected a clock source that
              // is off (Clock() is the edge of the write); the chip runs
              // no further until a reset
};

// RCFAST's nominal rate: the ROM's booter counts on 8 to 20 MHz, and a Spin
// compiler writes 12 MHz into the header of an RCFAST program.
inline constexpr int64_t kRcFastHz = 12'000'000;

// The clock modes of CLKSET / the image header (cfg bits 2..0).
int64_t ClockHzOf(uint8_t cfg, int64_t xinHz, int64_t rcFastHz = kRcFastHz);
// Whether the clock mode gives a clock at all: XINPUT and the crystal need
// the oscillator enabled (OSCENA), the PLL modes the PLL too (PLLENA). The
// booter's shutdown selects XINPUT with the oscillator off to stop the chip.
bool ClockRuns(uint8_t cfg);

class Chip {
public:
  // A chip with the ROM of the P8X32A, in reset. Call Reset() to start it.
  Chip();
  ~Chip();
  Chip(const Chip&) = delete;
  Chip& operator=(const Chip&) = delete;

  // nres: every cog, the hub's cog, lock and clock registers and the
  // counters' modes are reset; hub RAM keeps its content (the Verilog does
  // not clear it), and so does every cog's RAM, OUTA, FRQx, PHSx and VSCL;
  // cog 0 starts loading the booter from $F800. Clock() becomes 0.
  // After a reboot CNT counts on; otherwise it starts from 0 again (a new
  // power-up).
  void Reset();
  // The chip with every cog stopped and the clock at 0, for a caller that
  // starts cogs itself (the kernel stand-in, tests). CNT as for Reset().
  void ResetStopped();

  // Runs up to clock `until` (or an earlier stop).
  RunStop RunUntil(uint64_t until);
  RunStop Run(uint64_t clocks) { return RunUntil(Clock() + clocks); }
  uint64_t Clock() const;

  // The clock mode register (cfg, written by CLKSET) and the system clock it
  // gives with a crystal or input of XinHz() (default 5 MHz) and RCFAST at
  // RcFastHz() (default kRcFastHz). SetCfg counts the crystal and PLL it
  // enables as settled, as after the booter's wait.
  uint8_t Cfg() const;
  void SetCfg(uint8_t cfg);
  int64_t ClockHz() const { return ClockHzOf(Cfg(), XinHz(), RcFastHz()); }
  int64_t XinHz() const;
  void SetXinHz(int64_t hz);
  int64_t RcFastHz() const;
  void SetRcFastHz(int64_t hz);
  bool RebootRequested() const;
  // The clock generator outside the chip's logic: when on, a CLKSET that
  // selects a source that is off stops the run (RunStop::kClockOff) until
  // the next reset. Off by default, as dig.v, which is clocked from outside.
  void StopWhenClockOff(bool on);

  // Hub memory: RAM $0000-$7FFF, ROM $8000-$FFFF (read-only for cogs).
  Hub& HubRef();
  const Hub& HubRef() const;
  // Replaces ROM longs from `address` on ($8000-$FFFF) as the ROM stores
  // them (what RDLONG reads; a cog's load unscrambles them, so a test program
  // for cog 0 to load from the booter's place is stored as
  // ScrambledForLoad(long)).
  void PatchRom(uint32_t address, const std::vector<uint32_t>& longs);

  // The cogs. A cog's RAM may be changed by a caller between runs.
  Cog& CogAt(int id);
  const Cog& CogAt(int id) const;
  // Starts cog `id` as COGINIT does at the current clock (the cog loads 496
  // longs from hub RAM at codeAddress over its hub windows, then runs from 0).
  void StartCog(int id, uint32_t codeAddress, uint32_t par);
  // Puts cog `id` straight into running state without the load: its RAM as
  // given (512 longs, $1F0-$1FF included), PAR, flags clear, the next
  // instruction fetched from `pc`. For the kernel stand-in and tests.
  void PlaceCog(int id, const std::array<uint32_t, kCogLongs>& ram, uint32_t par, uint32_t pc);
  void StopCog(int id);
  // The stand-in's control of its cog: a paused cog keeps its state and pins
  // and executes nothing; Resume fetches its next instruction from `pc`;
  // Step executes the one instruction `instr` as if it stood at `address`
  // and pauses the cog when it has finished (RunStop::kStepDone).
  void Pause(int id);
  void Resume(int id, uint32_t pc);
  void Step(int id, uint32_t instr, uint32_t address);
  // Run stops with kTrap when cog `id` jumps to `address` (the kernel's
  // entry); the cog is then paused. A negative address clears it.
  void SetTrap(int id, int address);
  // A long as an instruction's source reads it now (the live PAR, CNT, INA,
  // PHSx), and a write as an instruction's result makes it (OUTA, DIRA and
  // the counters' registers move with their RAM longs).
  uint32_t ReadSource(int id, uint32_t address);
  void WriteRegister(int id, uint32_t address, uint32_t value);

  // Pins during the current clock: the level, and the OR of the cogs'
  // outputs and directions (dig.v's pin_out and pin_dir).
  uint32_t Pins() const;
  uint32_t PinOutputs() const;
  uint32_t PinDirections() const;
  // The level of pins no cog drives, from now on (all devices' mask is
  // replaced for `mask`).
  void SetExternal(uint32_t mask, uint32_t levels);
  uint32_t External() const;
  // Devices outside the chip (the UART, test stimuli, a pin recorder). A
  // device whose NextAct() has moved (e.g. bytes were queued) calls
  // Reschedule().
  void Attach(PinDevice* device);
  void Detach(PinDevice* device);
  void Reschedule();

  // Called once per kind, the first time a program uses it.
  void OnNotReproduced(std::function<void(NotReproduced)> report);
  void Report(NotReproduced what);

private:
  std::unique_ptr<Machine> m_;
};

}  // namespace owlet::sim
