// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cog's ALU as cog_alu.v computes it: for each INSTR value the result,
// C, Z and whether the result may be written (the write-cancel of MIN, MAX
// and CMPSUB). With INSTR a constant the compiler keeps only that
// instruction's arithmetic, so the decode table's handlers each hold one.

#include <bit>
#include <cstdint>

#include "p8x32a/instruction.h"
#include "p8x32a/registers.h"

namespace owlet::sim {

struct AluIn {
  uint32_t s, d;
  uint32_t p;        // the program counter register: the instruction's address + 1
  bool c, z;
  uint32_t busQ;     // what the hub returns (hub instructions)
  bool busC;
  bool loading;      // the cog is loading (writes 0 to $1F0-$1FF)
};

struct AluOut {
  uint32_t r;
  bool c, z;
  bool write;  // the RAM write is not cancelled
};

namespace alu {

inline uint32_t Reverse(uint32_t v) {
  v = ((v >> 1) & 0x55555555u) | ((v & 0x55555555u) << 1);
  v = ((v >> 2) & 0x33333333u) | ((v & 0x33333333u) << 2);
  v = ((v >> 4) & 0x0F0F0F0Fu) | ((v & 0x0F0F0F0Fu) << 4);
  v = ((v >> 8) & 0x00FF00FFu) | ((v & 0x00FF00FFu) << 8);
  return (v >> 16) | (v << 16);
}

// The adder of cog_alu.v: D (or 0) plus S (or its complement, or all ones)
// with the carry in; returns the sum, the carry out, the carry into bit 31.
struct Sum {
  uint32_t r;
  bool co, cm;
};
inline Sum Add(uint32_t d, uint32_t s, bool ci) {
  uint64_t wide = uint64_t{d} + s + (ci ? 1 : 0);
  uint32_t low = (d & 0x7FFFFFFFu) + (s & 0x7FFFFFFFu) + (ci ? 1u : 0u);
  return {static_cast<uint32_t>(wide), (wide >> 32) != 0, (low >> 31) != 0};
}

}  // namespace alu

template <uint32_t kOp>
inline AluOut Alu(const AluIn& in) {
  constexpr uint32_t i = kOp;
  const uint32_t s = in.s, d = in.d;
  if constexpr ((i >> 3) == 0) {  // hub instructions (and the unused 0001xx)
    uint32_t r = in.loading && in.p >= p8x32a::kFirstRegister ? 0 : in.busQ;
    return {r, in.busC, r == 0, true};
  } else if constexpr ((i >> 3) == 1) {  // rotations and shifts
    constexpr uint32_t k = i & 7;
    uint32_t n = s & 31;
    uint32_t r;
    if constexpr (k == 0) r = std::rotr(d, static_cast<int>(n));
    else if constexpr (k == 1) r = std::rotl(d, static_cast<int>(n));
    else if constexpr (k == 2) r = d >> n;
    else if constexpr (k == 3) r = d << n;
    else if constexpr (k == 4) r = (d >> n) | (in.c && n ? ~0u << (32 - n) : 0u);
    else if constexpr (k == 5) r = (d << n) | (in.c ? (uint32_t{1} << n) - 1 : 0u);
    else if constexpr (k == 6) r = static_cast<uint32_t>(static_cast<int32_t>(d) >> n);
    else r = alu::Reverse(d) >> n;
    constexpr bool kLeft = k == 1 || k == 3 || k == 5;
    bool c = kLeft ? (d >> 31) != 0 : (d & 1) != 0;
    return {r, c, r == 0, true};
  } else if constexpr ((i >> 3) == 3) {  // and, andn, or, xor, muxc ... muxnz
    uint32_t r;
    if constexpr (i == p8x32a::kAnd) r = d & s;
    else if constexpr (i == p8x32a::kAndn) r = d & ~s;
    else if constexpr (i == p8x32a::kOr) r = d | s;
    else if constexpr (i == p8x32a::kXor) r = d ^ s;
    else {
      bool bit = ((i & 2) ? in.z : in.c) != ((i & 1) != 0);
      r = bit ? d | s : d & ~s;
    }
    return {r, (std::popcount(r) & 1) != 0, r == 0, true};
  } else {
    // The adder group, and mins ... jmpret, whose C is the adder's D - S.
    constexpr bool kFromAdder = (i >> 5) != 0;
    bool sub;
    if constexpr ((i >> 4) == 2) {  // add ... negnz
      constexpr uint32_t sel = (i >> 1) & 3;
      bool a = sel == 0 ? false : sel == 1 ? (s >> 31) != 0 : sel == 2 ? in.c : in.z;
      sub = a != ((i & 1) != 0);
    } else {
      sub = !(i == p8x32a::kAddx || i == p8x32a::kAdds || i == p8x32a::kAddsx || i >= p8x32a::kWaitpeq);
    }
    bool ci = (((i >> 3) == 6 && ((i & 7) == 1 || (i & 2))) && in.c) || (((i >> 3) & 3) == 3 && (i & 3) == 1);
    uint32_t ad = ((i >> 3) & 3) == 1 ? 0u : d;
    constexpr bool kAllOnes = i == p8x32a::kDjnz || i == p8x32a::kTjnz || i == p8x32a::kTjz;
    uint32_t as = kAllOnes ? 0xFFFFFFFFu : sub ? ~s : s;
    alu::Sum sum = alu::Add(ad, as, ci != sub);
    bool cs = sum.co != (((ad ^ as) >> 31) != 0);
    bool c;
    constexpr bool kSignedCompare = i == p8x32a::kMins || i == p8x32a::kMaxs || i == p8x32a::kCmps || i == p8x32a::kCmpsx;
    if constexpr (i == p8x32a::kCmpsub) c = sum.co;
    else if constexpr ((i >> 3) == 5) c = (s >> 31) != 0;
    else if constexpr ((i >> 5) && ((i >> 2) & 3) == 1) c = sum.co != sum.cm;
    else if constexpr (kSignedCompare) c = cs;
    else c = sum.co != sub;
    bool write = true;
    if constexpr ((i >> 2) == 4) write = ((i & 1) != 0) != ((i & 2) ? !sum.co : cs);
    if constexpr (i == p8x32a::kCmpsub) write = sum.co;
    uint32_t r;
    if constexpr (kFromAdder) {
      r = sum.r;
    } else if constexpr ((i >> 2) == 4) {
      r = s;  // mins, maxs, min, max
    } else if constexpr (i == p8x32a::kMovs) {
      r = p8x32a::WithSource(d, s);
    } else if constexpr (i == p8x32a::kMovd) {
      r = p8x32a::WithDest(d, s);
    } else if constexpr (i == p8x32a::kMovi) {
      constexpr int kMoviShift = p8x32a::kEffectShift + 1;  // INSTR with Z, C and R
      r = (d & ((1u << kMoviShift) - 1)) | (s << kMoviShift);
    } else {
      r = p8x32a::WithSource(d, in.p);  // jmpret
    }
    constexpr bool kExtended = (i >> 3) == 6 && ((i & 7) == 1 || (i & 2));
    bool z = r == 0 && (!kExtended || in.z);
    return {r, c, z, write};
  }
}

}  // namespace owlet::sim
