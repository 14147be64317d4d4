#pragma once
// The instruction set: mnemonics with their encodings, and the conditions.

#include <cstdint>
#include <string_view>

namespace owlet::pasm {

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
  uint32_t instr;         // bits 31..26
  uint32_t zcri;          // default bits 25..22
  Operands operands;
  uint32_t source = 0;    // fixed source literal of the hub operations
};

// The mnemonic of an upper-case name, or nullptr.
const Mnemonic* FindMnemonic(std::string_view upperName);

// The COND field of an upper-case IF_ name, or -1.
int FindCondition(std::string_view upperName);

}  // namespace owlet::pasm
