#pragma once
// Hand encoding of cog instructions for the tests and benchmarks, on the
// chip's own field layout and opcode names (p8x32a/instruction.h).

#include <cstdint>

#include "p8x32a/instruction.h"

namespace owlet::sim::test {

enum : uint32_t {
  kWz = p8x32a::kEffectZ,
  kWc = p8x32a::kEffectC,
  kWr = p8x32a::kEffectR,
  kImm = p8x32a::kEffectI,
};
inline constexpr uint32_t kAlways = p8x32a::kIfAlways;

// The tests' argument order: the fields an instruction is written with,
// the condition last.
constexpr uint32_t Encode(uint32_t instr, uint32_t zcri, uint32_t d, uint32_t s, uint32_t cond = kAlways) {
  return p8x32a::InstructionLong(instr, zcri, cond, d, s);
}

using p8x32a::kAdd, p8x32a::kAddabs, p8x32a::kAddx, p8x32a::kAnd, p8x32a::kCmpsub, p8x32a::kCmpsx,
    p8x32a::kDjnz, p8x32a::kJmpret, p8x32a::kMax, p8x32a::kMin, p8x32a::kMov, p8x32a::kMovd, p8x32a::kMovi,
    p8x32a::kMovs, p8x32a::kOr, p8x32a::kRcl, p8x32a::kRev, p8x32a::kSar, p8x32a::kShl, p8x32a::kShr,
    p8x32a::kSub, p8x32a::kSubx, p8x32a::kTjz, p8x32a::kWaitcnt, p8x32a::kWaitpeq;
// RDLONG and WRLONG share their INSTR, as SUB and CMP do; R tells them apart.
inline constexpr uint32_t kHubLong = p8x32a::kRdlong;
inline constexpr uint32_t kHubOp = p8x32a::kHubop;
inline constexpr uint32_t kCmp = p8x32a::kSub;

inline constexpr uint32_t kR2 = 22;

constexpr uint32_t Jmp(uint32_t target) { return Encode(kJmpret, kImm, 0, target); }

}  // namespace owlet::sim::test
