// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cog's pipeline as cog.v clocks it: when an instruction's stages fall,
// the registers every instruction's end moves, and that end itself
// (Retire), which the fast loop and the flight share. What the fast loop
// calls is forced inline: the loop is too large for the compiler to inline
// anything of its own accord, and a call would cost every case its
// registers.
//
// An instruction that starts at clock t has its source read during clock
// t + kSourceClock and its result written at edge t + kWriteEdge; the next
// one starts at t + kInstructionClocks. The long it executes was fetched
// during its predecessor's source clock, before that one wrote: an
// instruction changed by the one just before it runs in its old form.

#include <array>
#include <cstdint>

#include "p8x32a/instruction.h"
#include "p8x32a/memory.h"
#include "sim/chip/alu.h"

namespace owlet::sim {

inline constexpr uint64_t kSourceClock = 2;
inline constexpr uint64_t kWriteEdge = 3;
inline constexpr uint64_t kInstructionClocks = kWriteEdge + 1;
// A wait writes two clocks after its match (WAITCNT compares CNT from its
// write clock on).
inline constexpr uint64_t kWaitMatchToWrite = 2;

inline constexpr uint32_t kLastCogAddress = p8x32a::kCogAddressMask;

// The registers of cog.v that every instruction's end moves; the fast loop
// keeps a copy in the host's registers while it runs.
struct Pipeline {
  uint32_t p = 0;       // cog.v's p: the address of the long fetched next
  uint32_t next = 0;    // the prefetched instruction (ix)
  uint32_t flags = 0;   // bit 0 Z, bit 1 C: the condition field's index
  bool cancel = false;  // the prefetched instruction is not executed
  uint64_t time = 0;    // the clock at which the next instruction starts
};

inline constexpr uint32_t kFlagZ = 1, kFlagC = 2;

// JMPRET, DJNZ, TJNZ and TJZ: INSTR values whose source is where they jump.
[[gnu::always_inline]] constexpr bool IsJump(uint32_t op) {
  return op == p8x32a::kJmpret || op == p8x32a::kDjnz || op == p8x32a::kTjnz || op == p8x32a::kTjz;
}

// Whether the instruction's condition holds for the flags.
[[gnu::always_inline]] constexpr bool Holds(uint32_t instr, uint32_t flags) { return (instr >> (p8x32a::kConditionShift + flags)) & 1; }

// The clock of the write of a WAITCNT that starts at t0 for CNT to reach
// `target` (CNT reads t + cntBase during clock t).
[[gnu::always_inline]] constexpr uint64_t WaitcntWriteEdge(uint64_t t0, uint32_t target, uint64_t cntBase) {
  const uint64_t first = t0 + kWriteEdge;
  return first + static_cast<uint32_t>(target - static_cast<uint32_t>(first + cntBase)) + kWaitMatchToWrite;
}

// A cancelled instruction, or one whose condition fails: its four clocks
// pass and the next long is fetched (not executed when it comes from the
// last address).
[[gnu::always_inline]] inline void Skip(Pipeline& r, const std::array<uint32_t, p8x32a::kCogLongs>& ram) {
  const uint32_t px = r.p;
  r.next = ram[px];
  r.p = (px + 1) & p8x32a::kCogAddressMask;
  r.cancel = px == kLastCogAddress;
  r.time += kInstructionClocks;
}

// Where a retiring instruction notes the long its write replaces, for a
// cog that runs ahead (undo_log.h): nowhere, for writes no other cog can
// take back.
struct NoUndo {
  [[gnu::always_inline]] void operator()(uint64_t, uint32_t, uint32_t) const {}
};

// The end of an instruction whose write falls at edge w: its result written
// (R, and the ALU did not cancel it), Z and C as it asks, and cog.v's rules
// for the program counter: the long fetched from px (the jump's target, or
// p) comes next and p moves past it; a DJNZ, TJNZ or TJZ that does not jump
// keeps p and cancels the long it fetched from its target; a long fetched
// from the last address is not executed. True when the instruction jumped.
template <class Undo>
[[gnu::always_inline]] inline bool Retire(Pipeline& r, std::array<uint32_t, p8x32a::kCogLongs>& ram, uint32_t op,
                                          bool wz, bool wc, bool wr, uint32_t dA, uint32_t d, uint32_t px,
                                          uint32_t fetched, const AluOut& out, uint64_t w, Undo&& undo) {
  if (wr && out.write) {
    undo(w, dA, ram[dA]);
    ram[dA] = out.r;
  }
  if (wz || wc) {
    const uint32_t written = (wz ? kFlagZ : 0u) | (wc ? kFlagC : 0u);
    const uint32_t result = (out.z ? kFlagZ : 0u) | (out.c ? kFlagC : 0u);
    r.flags = (r.flags & ~written) | (result & written);
  }
  const bool stay = (op == p8x32a::kDjnz && d == 1) || (op == p8x32a::kTjnz && d == 0) ||
                    (op == p8x32a::kTjz && d != 0);
  if (!stay) r.p = (px + 1) & p8x32a::kCogAddressMask;
  r.cancel = stay || px == kLastCogAddress;
  r.next = fetched;
  r.time = w + 1;
  return IsJump(op) && !stay;
}

}  // namespace owlet::sim
