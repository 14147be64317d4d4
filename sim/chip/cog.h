// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One P8X32A cog: what cog.v holds (512 longs of RAM, the pipeline's
// registers, PAR and the code address of its load, OUTA and DIRA, two
// counters, the video registers and generator) and what the chip keeps to
// run it (the instruction in flight, how far it may run ahead of the
// others, the caller's stops). All of it is public: the chip's parts work on
// it directly (flight.cpp, fast_loop.cpp, run_ahead.cpp, pin_bus.cpp,
// video.cpp); callers use the accessors.
//
// Instructions that touch nothing shared run alone, ahead of the chip (the
// fast loop); whatever reads or writes shared state (the hub, the pins, the
// counters' and video registers) stops at the clock at which it does so and
// is finished by the chip in clock order (the flight).

#include <array>
#include <cstdint>

#include "p8x32a/memory.h"
#include "p8x32a/registers.h"
#include "sim/chip/counter.h"
#include "sim/chip/flight.h"
#include "sim/chip/pipeline.h"
#include "sim/chip/undo_log.h"
#include "sim/chip/video.h"

namespace owlet::sim {

using p8x32a::kCodeLongs;
using p8x32a::kCogLongs;
using enum p8x32a::Register;

// hub.v's pointer for a cog's load: PAR's long address in the upper 14 bits,
// the code's long address in the lower.
inline constexpr int kPointerBits = 14;
inline constexpr uint32_t kPointerMask = (1u << kPointerBits) - 1;
constexpr uint32_t LoadPointer(uint32_t par, uint32_t code) {
  return ((par >> 2) & kPointerMask) << kPointerBits | ((code >> 2) & kPointerMask);
}

// How far a cog may run ahead of the others: its writes after the edge
// `safe` (up to which no other cog can stop or restart it) are kept in its
// undo log; the fast loop runs while the cog's clock is below `limit`.
struct RunAheadState {
  uint64_t safe = 0;
  uint64_t limit = 0;
};

// What the caller asked of the cog (Chip::Step, Chip::SetTrap).
struct Stops {
  bool stepOnce = false;  // pause after this instruction
  uint64_t stepStart = 0;
  int trap = -1;
  bool trapped = false;
};

struct Cog {
  enum class State : uint8_t { kStopped, kRunning, kPaused };

  int Id() const { return id; }
  State Status() const { return state; }
  bool Running() const { return state != State::kStopped; }
  // Still loading its 496 longs after COGINIT.
  bool Loading() const { return loading; }

  // RAM as stored: PAR, CNT, INA, INB and PHSx hold their shadow longs.
  std::array<uint32_t, kCogLongs>& Ram() { return ram; }
  const std::array<uint32_t, kCogLongs>& Ram() const { return ram; }

  // The address of the next instruction the cog executes.
  uint32_t Pc() const { return pipe.cancel ? pipe.p : (pipe.p - 1) & p8x32a::kCogAddressMask; }
  bool Z() const { return pipe.flags & kFlagZ; }
  bool C() const { return pipe.flags & kFlagC; }
  void SetFlags(bool z, bool c) { pipe.flags = (z ? kFlagZ : 0u) | (c ? kFlagC : 0u); }
  uint32_t Par() const { return (ptr >> kPointerBits) << 2; }
  uint32_t Outa() const { return outa; }
  uint32_t Dira() const { return dira; }
  // In a WAITPEQ/WAITPNE/WAITCNT/WAITVID or at a hub window.
  bool Waiting() const { return flight.step != Flight::Step::kNone; }
  const Counter& CounterA() const { return ctr[0]; }
  const Counter& CounterB() const { return ctr[1]; }
  // The clock at which the cog starts its next instruction.
  uint64_t Time() const { return pipe.time; }

  int id = 0;
  State state = State::kStopped;
  Pipeline pipe;
  Flight flight;
  uint32_t ptr = 0;  // LoadPointer
  bool loading = false;
  uint32_t outa = 0, dira = 0;
  std::array<Counter, 2> ctr{};
  std::array<uint64_t, 2> ctrTime{};  // the clock each counter's state is for
  // A counter that drives a pin through DIRA or reads one: stepped with the
  // chip's pins (pin_bus.h).
  std::array<bool, 2> ctrBusy{};
  uint32_t vcfg = 0, vscl = 0;
  Stops stops;
  RunAheadState ahead;
  VideoState video;
  // The large parts last, the RAM first: every instruction reads it, the
  // log only a cog that runs ahead of another.
  std::array<uint32_t, kCogLongs> ram{};
  UndoLog undo;
};

}  // namespace owlet::sim
