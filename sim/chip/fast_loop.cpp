// SPDX-License-Identifier: GPL-3.0-or-later
// The fast loop: one case of a switch for each INSTR with its Z, C, R and I
// bits (the decode table), with the cog's pipeline kept in the host's
// registers. Everything that touches shared state (INA and the counters'
// PHSx as sources, writes that move pins, counters or the video generator,
// hub instructions, the pin waits and WAITVID) goes to the flight. Past the
// edge up to which no other cog can stop it, a second copy of the loop notes
// what each write overwrites (undo_log.h).
#include "sim/chip/fast_loop.h"

#include <algorithm>

#include "p8x32a/instruction.h"
#include "sim/chip/alu.h"
#include "sim/chip/cog.h"
#include "sim/chip/pipeline.h"
#include "sim/chip/special_registers.h"

namespace owlet::sim {

namespace {

using namespace p8x32a;

// The hub instructions and the unused INSTRs below the rotations (whose
// result is the hub's bus), the pin waits and WAITVID.
constexpr bool NeedsFlight(uint32_t op) { return op < kRor || op == kWaitpeq || op == kWaitpne || op == kWaitvid; }

// The sources the loop reads itself besides RAM: PAR and CNT alone.
static_assert(RegisterMask([](SpecialRegister r) { return r.read == SourceRead::kPar; }) ==
              1u << (kPar - kFirstRegister));
static_assert(RegisterMask([](SpecialRegister r) { return r.read == SourceRead::kCnt; }) ==
              1u << (kCnt - kFirstRegister));

// What the loop reads of the cog and the chip, fixed while it runs.
struct Fixed {
  uint32_t trap;  // no address when negative
  uint32_t par;
  uint64_t cntBase;
};

enum class Done : uint8_t { kFast, kFlight, kTrap };

// Every case is forced inline, so that each loop is one switch of 1024
// bodies: the fastest form to run. The address sanitizer's instrumentation of
// a function that large keeps the compiler busy for more than half an hour
// (a minute without the forcing), so a sanitized build leaves the inlining
// to the compiler.
#if defined(__SANITIZE_ADDRESS__)
#define OWLET_EXEC_INLINE inline
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OWLET_EXEC_INLINE inline
#endif
#endif
#ifndef OWLET_EXEC_INLINE
#define OWLET_EXEC_INLINE [[gnu::always_inline]] inline
#endif

// The decode table's index: INSTR and its Z, C, R and I bits.
constexpr int kIndexShift = kEffectShift;
static_assert(32 - kIndexShift == 10, "the switch below has 1024 cases");

// Executes `instr` (its condition holds): kFlight when it needs the flight,
// kTrap when it jumps to the trap address. With kUndo each write notes the
// long it overwrites at `undo`. The special registers that read as RAM, PAR
// and CNT are sources here, and those that only hold their long are
// destinations; INA, PHSx, a jump to a live register and a write that moves
// something go to the flight. A WAITCNT that ends before `limit` runs here
// too.
template <uint32_t kIndex, bool kUndo>
OWLET_EXEC_INLINE Done Exec(Pipeline& r, std::array<uint32_t, kCogLongs>& ram, uint32_t instr, Undo*& undo,
                            const Fixed& fixed, uint64_t limit) {
  constexpr int kEffectBits = kOpcodeShift - kEffectShift;
  constexpr uint32_t kOp = kIndex >> kEffectBits;
  constexpr uint32_t kEffects = kIndex & ((1u << kEffectBits) - 1);
  constexpr bool kWz = kEffects & kEffectZ, kWc = kEffects & kEffectC, kWr = kEffects & kEffectR,
                 kImm = kEffects & kEffectI;
  if constexpr (NeedsFlight(kOp)) {
    return Done::kFlight;
  } else {
    const uint32_t dA = DestOf(instr);
    const uint32_t sA = SourceOf(instr);
    uint32_t s;
    if constexpr (kImm) {
      s = sA;
    } else if (sA < kFirstRegister || InMask(kReadsRamMask, sA)) [[likely]] {
      s = ram[sA];
    } else if (sA == kPar) {
      s = fixed.par;
    } else if (sA == kCnt && !IsJump(kOp)) {
      s = static_cast<uint32_t>(r.time + kSourceClock + fixed.cntBase);
    } else {
      return Done::kFlight;  // the pins, a PHS, or a jump to CNT
    }
    if constexpr (kWr) {
      if (WriteMovesAt(dA)) [[unlikely]] return Done::kFlight;
    }
    const uint32_t d = ram[dA];
    uint64_t w = r.time + kWriteEdge;
    if constexpr (kOp == kWaitcnt) {
      w = WaitcntWriteEdge(r.time, d, fixed.cntBase);
      if (w >= limit) return Done::kFlight;
    }
    const uint32_t px = IsJump(kOp) ? (s & kCogAddressMask) : r.p;
    const uint32_t fetched = ram[px];
    const AluOut out = Alu<kOp>({s, d, r.p, (r.flags & kFlagC) != 0, (r.flags & kFlagZ) != 0, 0, false, false});
    bool jumped;
    if constexpr (kUndo) {
      jumped = Retire(r, ram, kOp, kWz, kWc, kWr, dA, d, px, fetched, out, w,
                      [&undo](uint64_t edge, uint32_t a, uint32_t old) { *undo++ = {edge, a, old}; });
    } else {
      jumped = Retire(r, ram, kOp, kWz, kWc, kWr, dA, d, px, fetched, out, w, NoUndo{});
    }
    if (jumped && px == fixed.trap) [[unlikely]] return Done::kTrap;
    return Done::kFast;
  }
}

// The loop up to `limit`; false when the next instruction needs the flight.
template <bool kUndo>
bool RunLoop(std::array<uint32_t, kCogLongs>& ram, UndoLog& log, uint64_t limit, Pipeline& pipe, const Fixed& fixed,
             bool& trapped) {
  Pipeline r = pipe;  // in registers
  Undo* undo = nullptr;
  if constexpr (kUndo) {
    undo = log.Tail();
    // One write at most per instruction, of four clocks at least.
    limit = std::min(limit, r.time + kInstructionClocks * uint64_t{log.Room()});
  }
  bool fast = true;
  while (r.time < limit) {
    const uint32_t instr = r.next;
    if (r.cancel || !Holds(instr, r.flags)) {
      Skip(r, ram);
      continue;
    }
    Done done;
    switch (instr >> kIndexShift) {
#define OWLET_OP(n) \
  case n: done = Exec<n, kUndo>(r, ram, instr, undo, fixed, limit); break;
#define OWLET_OP4(n) OWLET_OP(n) OWLET_OP(n + 1) OWLET_OP(n + 2) OWLET_OP(n + 3)
#define OWLET_OP16(n) OWLET_OP4(n) OWLET_OP4(n + 4) OWLET_OP4(n + 8) OWLET_OP4(n + 12)
#define OWLET_OP64(n) OWLET_OP16(n) OWLET_OP16(n + 16) OWLET_OP16(n + 32) OWLET_OP16(n + 48)
#define OWLET_OP256(n) OWLET_OP64(n) OWLET_OP64(n + 64) OWLET_OP64(n + 128) OWLET_OP64(n + 192)
      OWLET_OP256(0) OWLET_OP256(256) OWLET_OP256(512) OWLET_OP256(768)
#undef OWLET_OP256
#undef OWLET_OP64
#undef OWLET_OP16
#undef OWLET_OP4
#undef OWLET_OP
      default: __builtin_unreachable();
    }
    if (done == Done::kFast) [[likely]] continue;
    if (done == Done::kTrap) trapped = true;
    else fast = false;
    break;
  }
  if constexpr (kUndo) log.SetTail(undo);
  pipe = r;
  return fast;
}

}  // namespace

bool RunFast(Cog& cog, uint64_t cntBase) {
  Pipeline r = cog.pipe;
  const Fixed fixed{static_cast<uint32_t>(cog.stops.trap), cog.Par(), cntBase};
  // Instructions that start before `plain` write at edge `safe` at the
  // latest, which no other cog can reach: they need no undo.
  constexpr uint64_t kBeforeWrite = kWriteEdge - 1;
  const uint64_t plain = cog.ahead.safe >= kBeforeWrite ? cog.ahead.safe - kBeforeWrite : 0;
  const uint64_t limit = cog.ahead.limit;
  bool trapped = false;
  bool fast = true;
  if (r.time < plain) fast = RunLoop<false>(cog.ram, cog.undo, std::min(limit, plain), r, fixed, trapped);
  if (fast && !trapped && r.time < limit) fast = RunLoop<true>(cog.ram, cog.undo, limit, r, fixed, trapped);
  // Field by field: stores the next reads of these fields can forward from.
  cog.pipe.p = r.p;
  cog.pipe.next = r.next;
  cog.pipe.flags = r.flags;
  cog.pipe.cancel = r.cancel;
  cog.pipe.time = r.time;
  if (trapped) {
    cog.stops.trapped = true;
    cog.ahead.limit = 0;
  }
  return fast;
}

}  // namespace owlet::sim
