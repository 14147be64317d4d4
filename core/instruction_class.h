#pragma once
// How the step engine sorts a P8X32A instruction long: which instructions can
// branch (and so are stepped with temporary breakpoints), which call a
// literal address (Step over leaves their target out) and which wait (they
// are skipped rather than executed).

#include <cstdint>

namespace owlet {

// JMP, JMPRET, CALL and RET.
constexpr bool IsJumpGroup(uint32_t c) { return (c >> 26) == 0x17; }

// TJNZ and TJZ.
constexpr bool IsTestAndJump(uint32_t c) { return (c >> 27) == 0x1D; }

// DJNZ.
constexpr bool IsCountAndJump(uint32_t c) { return (c >> 26) == 0x39; }

constexpr bool IsBranch(uint32_t c) {
  return IsJumpGroup(c) || IsTestAndJump(c) || IsCountAndJump(c);
}

// CALL #label: JMPRET with the result written and a literal target, Z and C
// left alone. A JMPRET that writes a flag is followed into by Step over.
constexpr bool IsCallWithLiteralTarget(uint32_t c) { return (c >> 22) == 0x173; }

// WAITCNT and WAITVID.
constexpr bool IsWait(uint32_t c) { return (c >> 27) == 0x1F; }

// The source field is a literal rather than a register address.
constexpr bool HasLiteralSource(uint32_t c) { return (c & (uint32_t{1} << 22)) != 0; }

constexpr int32_t SourceField(uint32_t c) { return static_cast<int32_t>(c & 0x1FF); }

constexpr int32_t DestinationField(uint32_t c) { return static_cast<int32_t>((c >> 9) & 0x1FF); }

// The instruction writes its result into the register its destination field
// names (the R bit), and its condition is not "never": a long of data whose
// top bits are zero never executes.
constexpr bool WritesDestination(uint32_t c) {
  return (c & (uint32_t{1} << 23)) != 0 && ((c >> 18) & 0xF) != 0;
}

// MOVS and JMPRET (CALL) change only the source field of the register they
// write; every other writing instruction may change the whole long.
constexpr bool WritesOnlySourceField(uint32_t c) {
  const uint32_t opcode = c >> 26;
  return opcode == 0x14 || opcode == 0x17;
}

}  // namespace owlet
