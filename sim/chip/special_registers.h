// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sixteen special registers as a cog's instructions meet them: what a
// source read of each gets, and what a write moves besides its RAM long.
// One map for the fast loop (which of them it reads and writes itself),
// the flight (the reads and writes at their clocks), a cog's load and the
// debugger's access between runs.

#include <array>
#include <cstdint>

#include "p8x32a/registers.h"

namespace owlet::sim {

struct Cog;
struct Machine;

// A source read: the RAM long (the registers that only hold what was
// written, and the shadow longs below them), or what the register shows live.
enum class SourceRead : uint8_t { kRam, kPar, kCnt, kPins, kPhs };
// What a write moves besides the RAM long.
enum class WriteMoves : uint8_t { kNothing, kOuta, kDira, kCtr, kFrq, kPhs, kVcfg, kVscl };

struct SpecialRegister {
  SourceRead read = SourceRead::kRam;
  WriteMoves write = WriteMoves::kNothing;
  uint8_t counter = 0;  // A or B, for the counters' registers
};

inline constexpr std::array<SpecialRegister, p8x32a::kRegisterCount> kSpecialRegisters = {{
    {SourceRead::kPar, WriteMoves::kNothing},      // PAR
    {SourceRead::kCnt, WriteMoves::kNothing},      // CNT
    {SourceRead::kPins, WriteMoves::kNothing},     // INA
    {SourceRead::kRam, WriteMoves::kNothing},      // INB
    {SourceRead::kRam, WriteMoves::kOuta},         // OUTA
    {SourceRead::kRam, WriteMoves::kNothing},      // OUTB
    {SourceRead::kRam, WriteMoves::kDira},         // DIRA
    {SourceRead::kRam, WriteMoves::kNothing},      // DIRB
    {SourceRead::kRam, WriteMoves::kCtr, 0},       // CTRA
    {SourceRead::kRam, WriteMoves::kCtr, 1},       // CTRB
    {SourceRead::kRam, WriteMoves::kFrq, 0},       // FRQA
    {SourceRead::kRam, WriteMoves::kFrq, 1},       // FRQB
    {SourceRead::kPhs, WriteMoves::kPhs, 0},       // PHSA
    {SourceRead::kPhs, WriteMoves::kPhs, 1},       // PHSB
    {SourceRead::kRam, WriteMoves::kVcfg},         // VCFG
    {SourceRead::kRam, WriteMoves::kVscl},         // VSCL
}};

// What the cog RAM address is as a register: plain RAM below the specials.
constexpr SpecialRegister RegisterAt(uint32_t address) {
  return address < p8x32a::kFirstRegister ? SpecialRegister{} : kSpecialRegisters[address - p8x32a::kFirstRegister];
}

// The map as bit masks over the sixteen, for the fast loop, whose every
// instruction asks (a mask is an immediate; the table would cost it a
// register). Forced inline: the fast loop is too large for the compiler to
// inline what it calls of its own accord.
template <class Has>
constexpr uint32_t RegisterMask(Has has) {
  uint32_t mask = 0;
  for (uint32_t i = 0; i < kSpecialRegisters.size(); ++i)
    if (has(kSpecialRegisters[i])) mask |= 1u << i;
  return mask;
}
[[gnu::always_inline]] constexpr bool InMask(uint32_t mask, uint32_t address) {
  return address >= p8x32a::kFirstRegister && ((mask >> (address - p8x32a::kFirstRegister)) & 1);
}
inline constexpr uint32_t kWriteMovesMask =
    RegisterMask([](SpecialRegister r) { return r.write != WriteMoves::kNothing; });
inline constexpr uint32_t kReadsRamMask = RegisterMask([](SpecialRegister r) { return r.read == SourceRead::kRam; });
[[gnu::always_inline]] constexpr bool WriteMovesAt(uint32_t address) { return InMask(kWriteMovesMask, address); }

// The long an instruction's source reads at `address` during `clock` (a
// counter that works on pins read at a clock the pins have reached).
uint32_t ReadSource(Machine& m, Cog& cog, uint32_t address, uint64_t clock);

// What a write of `value` to `address` moves, from clock `from` on (the
// clock after the write's edge), the RAM long already written.
void WriteMoved(Machine& m, Cog& cog, uint32_t address, uint32_t value, uint64_t from);

// A cog's load writes 0 to the register at `address`. Nothing moves but the
// register: a loading cog drives no pin (its DIRA is 0 since its reset),
// and its counters and video generator are off (CTR and VCFG 0).
void ClearOnLoad(Cog& cog, uint32_t address);

}  // namespace owlet::sim
