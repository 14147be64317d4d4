#pragma once
// The instruction set by name: each mnemonic with its INSTR field, the
// effects it writes unless told otherwise and the operands it takes, and the
// names of the conditions.

#include <cstdint>
#include <string_view>

namespace owlet::p8x32a {

// What operands a mnemonic takes.
enum class Operands {
  DestSource,  // mov d, s
  Dest,        // cogid d (source is the hub operation's literal)
  Source,      // jmp s
  None,        // ret, nop
  Call,        // call #label
};

struct Mnemonic {
  std::string_view name;  // upper case
  uint32_t instr;         // the INSTR field
  uint32_t zcri;          // the ZCRI field it has unless told otherwise
  Operands operands;
  uint32_t source = 0;    // fixed source literal of the hub operations
};

// The mnemonic of an upper-case name, or nullptr.
const Mnemonic* FindMnemonic(std::string_view upperName);

// The COND field of an upper-case IF_ name, or -1.
int FindCondition(std::string_view upperName);

// The long of an instruction with its fields; NOP is all zeros whatever its
// condition.
uint32_t EncodeInstruction(const Mnemonic& m, uint32_t zcri, uint32_t cond, uint32_t d, uint32_t s);

}  // namespace owlet::p8x32a
