// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the chip runs a cog: the fast loop over the decode table for
// instructions that touch nothing shared (run.cpp, decode.cpp), the
// instruction in flight that waits for its shared steps (flight.cpp), and
// the pins the cogs see (pins.cpp).

#include <cstdint>

#include "sim/chip/chip.h"
#include "sim/chip/engine.h"

namespace owlet::sim {

struct CogRun {
  // decode.cpp: runs the cog's instructions that touch nothing shared while
  // its clock is below its limit (CNT reads t + cntBase during clock t);
  // false when its next instruction needs the flight (a trap or the limit:
  // true).
  static bool RunFast(Cog& cog, uint64_t cntBase);
  // Runs the cog from its next instruction: alone as far as it may, then
  // its key says when the chip must next serve it.
  static void RunAhead(Chip& chip, Cog& cog, uint64_t until);
  // Serves the cog at its key.
  static void Serve(Chip& chip, Cog& cog, uint64_t until);
  // The earliest edge at which a COGINIT or COGSTOP could land on `cog`:
  // its writes after that edge are kept in its undo log.
  static uint64_t Horizon(const Chip& chip, const Cog& cog);
  // The earliest edge at which `other` could start or stop a cog.
  static uint64_t Reach(const Chip::Internals& engine, const Cog& other);
  // What a cog drives onto the pins.
  static uint32_t Drive(const Chip& chip, const Cog& cog);
  static bool Park(Cog& cog, Flight::Step step, uint64_t key) {
    cog.flight_.step = step;
    cog.key_ = key;
    return false;
  }

  // flight.cpp
  static bool Begin(Chip& chip, Cog& cog, uint32_t instr);
  static bool Continue(Chip& chip, Cog& cog);
  static void StartLoad(Chip& chip, Cog& cog, uint64_t firstClock);
  // The hub access the hub latched from cog `id` before it stopped.
  static void LatchedAccess(Chip& chip, int id);

  // chip.cpp
  static void ScheduleEnable(Chip& chip, int id, bool on, uint64_t key, uint32_t ptr);
  // After a change of the enable or latched keys.
  static void FindPending(Chip::Internals& engine);
  static void ApplyEnable(Chip& chip, int id);
  static void ClockSet(Chip& chip, uint8_t cfg, uint64_t clock);

  // pins.cpp
  static uint32_t PinsNow(const Chip& chip);
  static void PinsChanged(Chip& chip, uint64_t fromClock);
  static void AdvanceCounters(Chip& chip, Cog& cog, uint64_t clock);
  // Steps pins, counters and video generators to `clock`; `edgeDone`: the
  // writes of edge clock - 1 have all landed.
  static bool AdvanceDevices(Chip& chip, uint64_t clock, bool edgeDone);
  static uint64_t QuietUntil(const Chip& chip, uint64_t t, uint32_t pins);
  static void UpdateBusy(Chip& chip, uint64_t clock);
  static bool PinsMatch(uint32_t pins, const Flight& f);

  // video.cpp's generator in the chip (pins.cpp): VCFG written at `edge`;
  // the PLL clock's edge halfway through clock videoTime_ (before that
  // clock's writes); the generator's edges before `clock` (after their
  // writes); its outputs now.
  static void SetVcfg(Chip& chip, Cog& cog, uint32_t v, uint64_t edge);
  static void VideoInputsAt(Chip& chip, Cog& cog, uint64_t edge);
  static void VideoHalf(Chip& chip, Cog& cog);
  static void VideoUntil(Chip& chip, Cog& cog, uint64_t clock);
  static uint32_t VideoOutputs(const Chip& chip, const Cog& cog);
  static VideoInputs VideoIn(const Chip& chip, const Cog& cog, uint32_t vcfg);

  static void CheckTrap(Cog& cog, uint32_t px) {
    if (static_cast<int>(px) == cog.trap_) [[unlikely]] {
      cog.trapped_ = true;
      cog.limit_ = 0;
    }
  }

  // The cog's next instruction, cancelled or false, and the handful of
  // cog.v's rules for the program counter after an instruction.
  static void Skip(Cog& cog) {
    uint32_t px = cog.p_;
    cog.next_ = cog.ram_[px];
    cog.p_ = (px + 1) & 0x1FF;
    cog.cancel_ = px == 0x1FF;
    cog.time_ += 4;
  }
};

}  // namespace owlet::sim
