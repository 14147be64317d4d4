#pragma once
// How the step engine sorts a P8X32A instruction long: which instructions can
// branch (and so are stepped with temporary breakpoints), which call a
// literal address (Step over leaves their target out) and which wait (they
// are skipped rather than executed).

#include <cstdint>

#include "p8x32a/instruction.h"

namespace owlet {

constexpr bool IsBranch(uint32_t c) {
  return p8x32a::IsJumpGroup(c) || p8x32a::IsTestAndJump(c) || p8x32a::IsCountAndJump(c);
}

// CALL #label: JMPRET with the result written and a literal target, Z and C
// left alone. A JMPRET that writes a flag is followed into by Step over.
constexpr bool IsCallWithLiteralTarget(uint32_t c) {
  return p8x32a::IsJumpGroup(c) && p8x32a::EffectsOf(c) == (p8x32a::kEffectR | p8x32a::kEffectI);
}

// WAITCNT and WAITVID.
constexpr bool IsWait(uint32_t c) { return p8x32a::IsWaitcntOrWaitvid(c); }

// The source field is a literal rather than a register address.
constexpr bool HasLiteralSource(uint32_t c) { return p8x32a::HasImmediate(c); }

constexpr int32_t SourceField(uint32_t c) { return static_cast<int32_t>(p8x32a::SourceOf(c)); }

constexpr int32_t DestinationField(uint32_t c) { return static_cast<int32_t>(p8x32a::DestOf(c)); }

// The instruction writes its result into the register its destination field
// names, and its condition is not "never": a long of data whose top bits
// are zero never executes.
constexpr bool WritesDestination(uint32_t c) {
  return p8x32a::WritesResult(c) && p8x32a::ConditionOf(c) != p8x32a::kIfNever;
}

// MOVS and JMPRET (CALL) change only the source field of the register they
// write; every other writing instruction may change the whole long.
constexpr bool WritesOnlySourceField(uint32_t c) {
  return p8x32a::OpcodeOf(c) == p8x32a::kMovs || p8x32a::OpcodeOf(c) == p8x32a::kJmpret;
}

}  // namespace owlet
