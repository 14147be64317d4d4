#pragma once
// The sixteen special registers at the top of cog RAM.

#include <array>
#include <cstdint>
#include <string_view>

#include "p8x32a/memory.h"

namespace owlet::p8x32a {

enum Register : uint32_t {
  kPar = 0x1F0,
  kCnt = 0x1F1,
  kIna = 0x1F2,
  kInb = 0x1F3,
  kOuta = 0x1F4,
  kOutb = 0x1F5,
  kDira = 0x1F6,
  kDirb = 0x1F7,
  kCtra = 0x1F8,
  kCtrb = 0x1F9,
  kFrqa = 0x1FA,
  kFrqb = 0x1FB,
  kPhsa = 0x1FC,
  kPhsb = 0x1FD,
  kVcfg = 0x1FE,
  kVscl = 0x1FF,
};

inline constexpr uint32_t kFirstRegister = kPar;
inline constexpr int kRegisterCount = 16;
static_assert(kFirstRegister == kCodeLongs && kFirstRegister + kRegisterCount == kCogLongs);

// Their names, in address order, as the assembler knows them.
inline constexpr std::array<std::string_view, kRegisterCount> kRegisterNames = {
    "PAR",  "CNT",  "INA",  "INB",  "OUTA", "OUTB", "DIRA", "DIRB",
    "CTRA", "CTRB", "FRQA", "FRQB", "PHSA", "PHSB", "VCFG", "VSCL",
};

constexpr bool IsSpecialRegister(uint32_t address) { return (address & kCogAddressMask) >= kFirstRegister; }

constexpr std::string_view RegisterName(Register r) { return kRegisterNames[r - kFirstRegister]; }

}  // namespace owlet::p8x32a
