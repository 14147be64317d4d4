// SPDX-License-Identifier: GPL-3.0-or-later
// The fast loop: a cog's instructions with RAM, literal, PAR or CNT operands
// and WAITCNT, one case of a switch for each INSTR with its Z, C, R and I
// bits, with the cog's program counter, flags, prefetched instruction and
// clock kept in registers. Everything else (INA and the counters' PHSx as
// sources, writes that move pins or counters, hub instructions, the other
// waits) goes to the flight. Past the edge up to which no other cog can stop
// it, a second copy of the loop notes what each write overwrites
// (undo_log.h).
#include <algorithm>

#include "sim/chip/alu.h"
#include "sim/chip/cog_run.h"

namespace owlet::sim {

namespace {

// The hub instructions, the pin waits and WAITVID.
constexpr bool NeedsFlight(uint32_t op) { return (op < 8 || op >= 0x3C) && op != 0x3E; }

// The cog's state as the loop keeps it.
struct Regs {
  uint32_t p;
  uint32_t next;
  uint32_t flags;  // bit 0 Z, bit 1 C
  bool cancel;
  uint64_t time;
};

// What the loop reads of the cog and the chip, fixed while it runs.
struct Fixed {
  uint32_t trap;  // no address when negative
  uint32_t par;
  uint64_t cntBase;
};

enum class Done : uint8_t { kFast, kFlight, kTrap };

// Every case is forced inline, so that each loop is one switch of 2048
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

// Executes `instr` (its condition holds): kFlight when it needs the flight,
// kTrap when it jumps to the trap address. kIndex is the instruction's bits
// 31..22: INSTR and its Z, C, R and I bits. With kUndo each write notes the
// long it overwrites at `undo`. The special registers that read as RAM, PAR
// and CNT are sources here, and those that only hold their long
// destinations; INA, PHSx, a jump to a live register and a write that moves
// pins or counters go to the flight. A WAITCNT that ends before `limit`
// runs here too.
template <uint32_t kIndex, bool kUndo>
OWLET_EXEC_INLINE Done Exec(Regs& r, std::array<uint32_t, kCogLongs>& ram, uint32_t instr, Undo*& undo,
                            const Fixed& fixed, uint64_t limit) {
  constexpr uint32_t kOp = kIndex >> 4;
  constexpr bool kWz = kIndex & 8, kWc = kIndex & 4, kWr = kIndex & 2, kImm = kIndex & 1;
  if constexpr (NeedsFlight(kOp)) {
    return Done::kFlight;
  } else {
    uint32_t dA = (instr >> 9) & 0x1FF;
    uint32_t sA = instr & 0x1FF;
    uint32_t s;
    if constexpr (kImm) {
      s = sA;
    } else if (sA < kPar) [[likely]] {
      s = ram[sA];
    } else {
      switch (sA) {
        case kPar: s = fixed.par; break;
        case kCnt:
          if (IsJump(kOp)) return Done::kFlight;
          s = static_cast<uint32_t>(r.time + 2 + fixed.cntBase);
          break;
        case kIna:
        case kPhsa:
        case kPhsb: return Done::kFlight;
        default: s = ram[sA]; break;
      }
    }
    if constexpr (kWr) {
      if (dA >= kPar && HasSideEffect(dA)) [[unlikely]] return Done::kFlight;
    }
    uint32_t d = ram[dA];
    uint64_t w = r.time + 3;  // the write's edge
    if constexpr (kOp == 0x3E) {
      uint64_t first = r.time + 3;
      w = first + static_cast<uint32_t>(d - static_cast<uint32_t>(first + fixed.cntBase)) + 2;
      if (w >= limit) return Done::kFlight;
    }
    uint32_t px = IsJump(kOp) ? (s & 0x1FF) : r.p;
    uint32_t fetched = ram[px];
    AluOut out = Alu<kOp>({s, d, r.p, (r.flags & 2) != 0, (r.flags & 1) != 0, 0, false, false});
    if constexpr (kWr) {
      if (out.write) {
        if constexpr (kUndo) *undo++ = {w, dA, d};
        ram[dA] = out.r;
      }
    }
    if constexpr (kWz || kWc) {
      constexpr uint32_t kMask = (kWz ? 1u : 0u) | (kWc ? 2u : 0u);
      uint32_t now = (out.z ? 1u : 0u) | (out.c ? 2u : 0u);
      r.flags = (r.flags & ~kMask) | (now & kMask);
    }
    bool stay = false;
    if constexpr (kOp == 0x39) stay = d == 1;
    if constexpr (kOp == 0x3A) stay = d == 0;
    if constexpr (kOp == 0x3B) stay = d != 0;
    if (!stay) r.p = (px + 1) & 0x1FF;
    r.cancel = stay || px == 0x1FF;
    r.next = fetched;
    r.time = w + 1;
    if constexpr (IsJump(kOp)) {
      if (!stay && px == fixed.trap) [[unlikely]] return Done::kTrap;
    }
    return Done::kFast;
  }
}

// The loop up to `limit`; false when the next instruction needs the flight.
template <bool kUndo>
bool RunLoop(std::array<uint32_t, kCogLongs>& ram, UndoLog& log, uint64_t limit, Regs& regs, const Fixed& fixed,
             bool& trapped) {
  Regs r = regs;  // in registers
  Undo* undo = nullptr;
  if constexpr (kUndo) {
    undo = log.Tail();
    limit = std::min(limit, r.time + 4 * uint64_t{log.Room()});  // one write at most per instruction
  }
  bool fast = true;
  while (r.time < limit) {
    uint32_t instr = r.next;
    if (r.cancel || !((instr >> (18 + r.flags)) & 1)) {
      uint32_t px = r.p;
      r.next = ram[px];
      r.p = (px + 1) & 0x1FF;
      r.cancel = px == 0x1FF;
      r.time += 4;
      continue;
    }
    Done done;
    switch (instr >> 22) {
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
  regs = r;
  return fast;
}

}  // namespace

bool CogRun::RunFast(Cog& cog, uint64_t cntBase) {
  Regs r{cog.p_, cog.next_, cog.flags_, cog.cancel_, cog.time_};
  const Fixed fixed{static_cast<uint32_t>(cog.trap_), cog.Par(), cntBase};
  // Instructions that start before `plain` write at edges no other cog can
  // reach: they need no undo.
  const uint64_t plain = cog.safe_ >= 2 ? cog.safe_ - 2 : 0;
  bool trapped = false;
  bool fast = true;
  if (r.time < plain) fast = RunLoop<false>(cog.ram_, cog.undo_, std::min(cog.limit_, plain), r, fixed, trapped);
  if (fast && !trapped && r.time < cog.limit_) fast = RunLoop<true>(cog.ram_, cog.undo_, cog.limit_, r, fixed, trapped);
  cog.p_ = r.p;
  cog.next_ = r.next;
  cog.flags_ = r.flags;
  cog.cancel_ = r.cancel;
  cog.time_ = r.time;
  if (trapped) {
    cog.trapped_ = true;
    cog.limit_ = 0;
  }
  return fast;
}

}  // namespace owlet::sim
