#pragma once
// Hand encoding of cog instructions for the tests and benchmarks (the word
// layout of the P8X32A: INSTR 31..26, Z C R I 25..22, COND 21..18, DEST
// 17..9, SRC 8..0).

#include <cstdint>

namespace owlet::sim::test {

enum : uint32_t { kWz = 8, kWc = 4, kWr = 2, kImm = 1 };
inline constexpr uint32_t kAlways = 0xF;

constexpr uint32_t Encode(uint32_t instr, uint32_t zcri, uint32_t d, uint32_t s, uint32_t cond = kAlways) {
  return (instr << 26) | (zcri << 22) | (cond << 18) | ((d & 0x1FF) << 9) | (s & 0x1FF);
}

// INSTR fields used by the tests.
enum : uint32_t {
  kHubLong = 0x02, kHubOp = 0x03, kRev = 0x0F, kMin = 0x12, kMax = 0x13, kMovs = 0x14,
  kJmpret = 0x17, kAnd = 0x18, kOr = 0x1A, kAdd = 0x20, kSub = 0x21, kAddabs = 0x22,
  kMov = 0x28, kShr = 0x0A, kShl = 0x0B, kRcl = 0x0D, kSar = 0x0E, kAddx = 0x32,
  kSubx = 0x33, kCmpsx = 0x31, kCmpsub = 0x38, kDjnz = 0x39, kTjz = 0x3B, kWaitpeq = 0x3C,
  kWaitcnt = 0x3E, kMovi = 0x16, kMovd = 0x15, kCmp = 0x21,
};

inline constexpr uint32_t kR2 = 22;

constexpr uint32_t Jmp(uint32_t target) { return Encode(kJmpret, kImm, 0, target); }

}  // namespace owlet::sim::test
