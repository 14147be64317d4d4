// SPDX-License-Identifier: GPL-3.0-or-later
// The decode table: one handler for each INSTR with its Z, C, R and I bits,
// for the common case of RAM or literal operands. Everything else (special
// registers, hub instructions, waits) goes to the flight.
#include <array>
#include <cstddef>
#include <utility>

#include "sim/chip/alu.h"
#include "sim/chip/cog_run.h"

namespace owlet::sim {

namespace {

constexpr bool IsJump(uint32_t op) { return op == 0x17 || op == 0x39 || op == 0x3A || op == 0x3B; }
constexpr bool NeedsFlight(uint32_t op) { return op < 8 || op >= 0x3C; }

template <uint32_t kIndex>
bool Fast(Cog& cog, uint32_t instr) {
  constexpr uint32_t kOp = kIndex >> 4;
  constexpr bool kWz = kIndex & 8, kWc = kIndex & 4, kWr = kIndex & 2, kImm = kIndex & 1;
  if constexpr (NeedsFlight(kOp)) {
    return false;
  } else {
    uint32_t dA = (instr >> 9) & 0x1FF;
    uint32_t sA = instr & 0x1FF;
    if (dA >= kPar || (!kImm && sA >= kPar)) [[unlikely]] return false;
    auto& ram = CogRun::Ram(cog);
    uint32_t s = kImm ? sA : ram[sA];
    uint32_t d = ram[dA];
    uint32_t p = CogRun::P(cog);
    uint32_t px = IsJump(kOp) ? (s & 0x1FF) : p;
    uint32_t fetched = ram[px];
    uint32_t flags = CogRun::Flags(cog);
    AluOut out = Alu<kOp>({s, d, p, (flags & 2) != 0, (flags & 1) != 0, 0, false, false});
    if constexpr (kWr) {
      if (out.write) {
        ram[dA] = out.r;
        if ((out.r >> 26) == 3) [[unlikely]] CogRun::MarkStartOrStop(cog);
      }
    }
    if constexpr (kWz || kWc) {
      constexpr uint32_t kMask = (kWz ? 1u : 0u) | (kWc ? 2u : 0u);
      uint32_t now = (out.z ? 1u : 0u) | (out.c ? 2u : 0u);
      CogRun::SetFlagBits(cog, (flags & ~kMask) | (now & kMask));
    }
    bool stay = false;
    if constexpr (kOp == 0x39) stay = d == 1;
    if constexpr (kOp == 0x3A) stay = d == 0;
    if constexpr (kOp == 0x3B) stay = d != 0;
    CogRun::Advance(cog, px, fetched, stay);
    if constexpr (IsJump(kOp)) {
      if (!stay) CogRun::CheckTrap(cog, px);
    }
    return true;
  }
}

template <std::size_t... kIndex>
constexpr std::array<FastHandler, sizeof...(kIndex)> MakeTable(std::index_sequence<kIndex...>) {
  return {&Fast<static_cast<uint32_t>(kIndex)>...};
}

constexpr std::array<FastHandler, 1024> kTable = MakeTable(std::make_index_sequence<1024>{});

}  // namespace

const FastHandler* const kFastTable = kTable.data();

}  // namespace owlet::sim
