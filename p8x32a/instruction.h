#pragma once
// A P8X32A instruction long and its fields:
//
//   31..26  25 24 23 22  21..18  17..9  8..0
//   INSTR   Z  C  R  I   COND    DEST   SRC
//
// INSTR names the operation, Z, C and R say which results are written, I
// makes SRC a literal, COND is tested against the flags before the
// instruction runs.

#include <cstdint>

namespace owlet::p8x32a {

// The INSTR field. Several mnemonics share a value and differ only in R
// (wrbyte/rdbyte, sub/cmp, jmp/jmpret ...).
enum Opcode : uint32_t {
  kRdbyte = 0x00, kRdword = 0x01, kRdlong = 0x02, kHubop = 0x03,
  kRor = 0x08, kRol = 0x09, kShr = 0x0A, kShl = 0x0B, kRcr = 0x0C, kRcl = 0x0D, kSar = 0x0E, kRev = 0x0F,
  kMins = 0x10, kMaxs = 0x11, kMin = 0x12, kMax = 0x13, kMovs = 0x14, kMovd = 0x15, kMovi = 0x16, kJmpret = 0x17,
  kAnd = 0x18, kAndn = 0x19, kOr = 0x1A, kXor = 0x1B, kMuxc = 0x1C, kMuxnc = 0x1D, kMuxz = 0x1E, kMuxnz = 0x1F,
  kAdd = 0x20, kSub = 0x21, kAddabs = 0x22, kSubabs = 0x23, kSumc = 0x24, kSumnc = 0x25, kSumz = 0x26, kSumnz = 0x27,
  kMov = 0x28, kNeg = 0x29, kAbs = 0x2A, kAbsneg = 0x2B, kNegc = 0x2C, kNegnc = 0x2D, kNegz = 0x2E, kNegnz = 0x2F,
  kCmps = 0x30, kCmpsx = 0x31, kAddx = 0x32, kSubx = 0x33, kAdds = 0x34, kSubs = 0x35, kAddsx = 0x36, kSubsx = 0x37,
  kCmpsub = 0x38, kDjnz = 0x39, kTjnz = 0x3A, kTjz = 0x3B, kWaitpeq = 0x3C, kWaitpne = 0x3D, kWaitcnt = 0x3E, kWaitvid = 0x3F,
};

// The hub operations of HUBOP, chosen by the low three bits of the source.
enum HubOperation : uint32_t {
  kClkset = 0, kCogid = 1, kCoginit = 2, kCogstop = 3, kLocknew = 4, kLockret = 5, kLockset = 6, kLockclr = 7,
};

// The ZCRI field's bits.
enum Effect : uint32_t { kEffectI = 1, kEffectR = 2, kEffectC = 4, kEffectZ = 8 };

// The COND field: bit 3 runs the instruction when C and Z are both set,
// bit 2 when C alone, bit 1 when Z alone, bit 0 when neither.
enum Condition : uint32_t { kIfNever = 0x0, kIfAlways = 0xF };

inline constexpr int kOpcodeShift = 26;
inline constexpr int kEffectShift = 22;
inline constexpr int kConditionShift = 18;
inline constexpr int kDestShift = 9;
inline constexpr uint32_t kFieldMask = 0x1FF;

inline constexpr uint32_t kImmediateBit = uint32_t{kEffectI} << kEffectShift;
inline constexpr uint32_t kWriteResultBit = uint32_t{kEffectR} << kEffectShift;
inline constexpr uint32_t kWriteCBit = uint32_t{kEffectC} << kEffectShift;
inline constexpr uint32_t kWriteZBit = uint32_t{kEffectZ} << kEffectShift;

constexpr Opcode OpcodeOf(uint32_t instr) { return static_cast<Opcode>(instr >> kOpcodeShift); }
constexpr uint32_t EffectsOf(uint32_t instr) { return (instr >> kEffectShift) & 0xF; }
constexpr uint32_t ConditionOf(uint32_t instr) { return (instr >> kConditionShift) & 0xF; }
constexpr uint32_t DestOf(uint32_t instr) { return (instr >> kDestShift) & kFieldMask; }
constexpr uint32_t SourceOf(uint32_t instr) { return instr & kFieldMask; }
constexpr bool HasImmediate(uint32_t instr) { return (instr & kImmediateBit) != 0; }
constexpr bool WritesResult(uint32_t instr) { return (instr & kWriteResultBit) != 0; }
constexpr bool WritesC(uint32_t instr) { return (instr & kWriteCBit) != 0; }
constexpr bool WritesZ(uint32_t instr) { return (instr & kWriteZBit) != 0; }

constexpr uint32_t InstructionLong(uint32_t opcode, uint32_t effects, uint32_t condition, uint32_t dest, uint32_t source) {
  return opcode << kOpcodeShift | (effects & 0xF) << kEffectShift | (condition & 0xF) << kConditionShift |
         (dest & kFieldMask) << kDestShift | (source & kFieldMask);
}
constexpr uint32_t WithDest(uint32_t instr, uint32_t dest) {
  return (instr & ~(kFieldMask << kDestShift)) | (dest & kFieldMask) << kDestShift;
}
constexpr uint32_t WithSource(uint32_t instr, uint32_t source) { return (instr & ~kFieldMask) | (source & kFieldMask); }

constexpr bool ConditionHolds(uint32_t condition, bool c, bool z) {
  return (condition >> ((c ? 2 : 0) | (z ? 1 : 0)) & 1) != 0;
}

// The groups the debugger, the assembler and the chip tell apart.
// JMP, JMPRET, CALL and RET.
constexpr bool IsJumpGroup(uint32_t instr) { return OpcodeOf(instr) == kJmpret; }
// TJNZ and TJZ.
constexpr bool IsTestAndJump(uint32_t instr) { return OpcodeOf(instr) == kTjnz || OpcodeOf(instr) == kTjz; }
// DJNZ.
constexpr bool IsCountAndJump(uint32_t instr) { return OpcodeOf(instr) == kDjnz; }
// WAITCNT and WAITVID.
constexpr bool IsWaitcntOrWaitvid(uint32_t instr) { return OpcodeOf(instr) == kWaitcnt || OpcodeOf(instr) == kWaitvid; }
// RDBYTE ... HUBOP: they wait for the cog's hub window.
constexpr bool IsHubInstruction(uint32_t instr) { return OpcodeOf(instr) <= kHubop; }

}  // namespace owlet::p8x32a
