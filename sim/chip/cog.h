// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One P8X32A cog as cog.v clocks it: 512 longs of RAM, the flags, the
// program counter register p, the prefetched next instruction (read at the
// third clock of the one before, so an instruction changed by the
// instruction just before it runs in its old form), the pins' registers, two
// counters and the video registers.
//
// Instructions that touch nothing shared run here alone, ahead of the chip
// (decode.cpp's table); whatever reads or writes shared state (the hub, the
// pins, the counters' and video registers) stops at the clock at which it
// does so and is finished by the chip in clock order (flight.cpp).

#include <array>
#include <cstdint>

#include "sim/chip/counter.h"
#include "sim/chip/undo_log.h"
#include "sim/chip/video.h"

namespace owlet::sim {

class Chip;

inline constexpr int kCogLongs = 512;
inline constexpr uint32_t kCogRamLongs = 496;

enum Register : uint32_t {
  kPar = 0x1F0, kCnt, kIna, kInb, kOuta, kOutb, kDira, kDirb,
  kCtra, kCtrb, kFrqa, kFrqb, kPhsa, kPhsb, kVcfg, kVscl,
};

// JMPRET, DJNZ, TJNZ and TJZ: INSTR values whose source is where they jump.
constexpr bool IsJump(uint32_t op) { return op == 0x17 || op == 0x39 || op == 0x3A || op == 0x3B; }
// A write to the register moves pins, counters or the video generator too.
constexpr bool HasSideEffect(uint32_t address) {
  return address == kOuta || address == kDira || (address >= kCtra && address <= kVscl);
}

// The instruction in flight while it waits for a shared step.
struct Flight {
  enum class Step : uint8_t { kNone, kSource, kHub, kPins, kVideo, kLoad, kWrite, kFinish };
  Step step = Step::kNone;
  uint32_t instr = 0;
  uint64_t t0 = 0;     // its first clock
  uint64_t w = 0;      // the clock of its last stage (the write)
  uint64_t at = 0;     // the clock of the pending step
  uint32_t s = 0, d = 0;
  uint32_t px = 0;     // the address fetched next
  uint32_t fetched = 0;
  uint32_t busQ = 0;
  bool busC = false;
  bool skip = false;   // cancelled, or its condition fails
};

class Cog {
public:
  enum class State : uint8_t { kStopped, kRunning, kPaused };

  explicit Cog(int id) : id_(id) {}

  int Id() const { return id_; }
  State Status() const { return state_; }
  bool Running() const { return state_ != State::kStopped; }
  // Still loading its 496 longs after COGINIT.
  bool Loading() const { return loading_; }

  // RAM as stored: PAR, CNT, INA, INB and PHSx hold their shadow longs.
  std::array<uint32_t, kCogLongs>& Ram() { return ram_; }
  const std::array<uint32_t, kCogLongs>& Ram() const { return ram_; }

  // The address of the next instruction the cog executes.
  uint32_t Pc() const { return cancel_ ? p_ : (p_ - 1) & 0x1FF; }
  bool Z() const { return flags_ & 1; }
  bool C() const { return flags_ & 2; }
  void SetFlags(bool z, bool c) { flags_ = (z ? 1u : 0u) | (c ? 2u : 0u); }
  uint32_t Par() const { return (ptr_ >> 14) << 2; }
  uint32_t Outa() const { return outa_; }
  uint32_t Dira() const { return dira_; }
  // In a WAITPEQ/WAITPNE/WAITCNT/WAITVID or at a hub window.
  bool Waiting() const { return flight_.step != Flight::Step::kNone; }
  const Counter& CounterA() const { return ctr_[0]; }
  const Counter& CounterB() const { return ctr_[1]; }
  // The clock at which the cog starts its next instruction.
  uint64_t Time() const { return time_; }

private:
  friend class Chip;
  friend struct CogRun;
  friend struct FlightSteps;

  int id_;
  State state_ = State::kStopped;
  std::array<uint32_t, kCogLongs> ram_{};
  uint32_t next_ = 0;    // the prefetched instruction (ix)
  uint32_t p_ = 0;       // cog.v's p
  bool cancel_ = false;  // the prefetched instruction is not executed
  uint32_t flags_ = 0;   // bit 0 Z, bit 1 C: the condition field's index
  uint64_t time_ = 0;
  uint32_t ptr_ = 0;     // PAR long address << 14 | code long address
  bool loading_ = false;
  // Running ahead of the others: its writes after the edge `safe_` (up to
  // which no other cog can stop or restart it) are kept in `undo_`.
  uint64_t safe_ = 0;
  UndoLog undo_;

  uint32_t outa_ = 0, dira_ = 0;
  std::array<Counter, 2> ctr_{};
  std::array<uint64_t, 2> ctrTime_{};  // the clock each counter's state is for
  // A counter that drives a pin through DIRA or reads one: stepped with the
  // chip's pins clock by clock.
  std::array<bool, 2> ctrBusy_{};
  uint32_t vcfg_ = 0, vscl_ = 0;
  // The video generator, stepped with the pins clock by clock while VCFG
  // enables it; the cog then runs one instruction at a time, each handing
  // its S and D registers (pixels and colours) to the generator at the edge
  // that latches them.
  Video video_;
  bool videoOn_ = false;
  uint64_t videoTime_ = 0;      // the next clk_cog edge the generator steps
  bool videoHalfDone_ = false;  // the PLL clock's edge half a clock before it
  uint32_t videoVcfg_ = 0;      // VCFG during the clock before that edge
  uint32_t vs_ = 0, vd_ = 0;    // the S and D registers
  uint32_t nextS_ = 0, nextD_ = 0;
  uint64_t nextSdEdge_ = ~uint64_t{0};  // the edge that latches nextS_/nextD_

  Flight flight_;
  uint64_t key_ = ~uint64_t{0};  // when the chip next has to act for it
  bool stepOnce_ = false;        // pause after this instruction (Chip::Step)
  uint64_t stepStart_ = 0;
  int trap_ = -1;
  bool trapped_ = false;
  uint64_t limit_ = 0;  // the fast loop runs while time_ < limit_
};

}  // namespace owlet::sim
