// The decode table: one handler for each combination of INSTR and the Z, C,
// R and I bits, so fetching the source and writing the flags and the result
// need no tests at run time.
#include <array>
#include <cstddef>
#include <utility>

#include "sim/chip/instructions.h"

namespace owlet::sim {

namespace {

// Decoded once per instruction bit pattern: the Z, C, R and I bits as
// constants. kSpecial handles operands among the special registers.
template <uint32_t kIndex, bool kSpecial>
void Run(Cog& cog, uint32_t instr) {
  constexpr bool kWz = kIndex & 8;
  constexpr bool kWc = kIndex & 4;
  constexpr bool kWr = kIndex & 2;
  constexpr bool kImmediate = kIndex & 1;
  constexpr Body kBody = kBodies[kIndex >> 4];
  Op op;
  op.instr = instr;
  op.dAddr = (instr >> 9) & 0x1FF;
  op.d = cog.Ram()[op.dAddr];
  uint32_t src = instr & 0x1FF;
  if constexpr (kImmediate) op.s = src;
  else op.s = kSpecial ? cog.ReadSource(src) : cog.Ram()[src];
  Out out = kBody(cog, op);
  if constexpr (kWz || kWc) cog.WriteFlags(kWz, kWc, out.z, out.c);
  if constexpr (kWr) {
    if (!out.write) return;
    if constexpr (kSpecial) cog.WriteRegister(op.dAddr, out.r);
    else cog.Ram()[op.dAddr] = out.r;
  }
}

// Kept out of line so that the common case, plain RAM operands, needs no
// saved registers.
template <uint32_t kIndex>
[[gnu::noinline]] void RunSpecial(Cog& cog, uint32_t instr) {
  Run<kIndex, true>(cog, instr);
}

template <uint32_t kIndex>
void Execute(Cog& cog, uint32_t instr) {
  constexpr bool kImmediate = kIndex & 1;
  bool special = ((instr >> 9) & 0x1FF) >= kPar || (!kImmediate && (instr & 0x1FF) >= kPar);
  if (special) [[unlikely]] return RunSpecial<kIndex>(cog, instr);
  Run<kIndex, false>(cog, instr);
}

template <std::size_t... kIndex>
constexpr std::array<Handler, sizeof...(kIndex)> MakeTable(std::index_sequence<kIndex...>) {
  return {&Execute<static_cast<uint32_t>(kIndex)>...};
}

constexpr std::array<Handler, 1024> kTable = MakeTable(std::make_index_sequence<1024>{});

}  // namespace

const Handler* const kDecodeTable = kTable.data();

}  // namespace owlet::sim
