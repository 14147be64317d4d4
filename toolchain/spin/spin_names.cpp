#include "toolchain/spin/spin_names.h"

namespace owlet::spin {
namespace {

const std::vector<BuiltinForm>& Builtins() {
  static const std::vector<BuiltinForm> forms = {
      {"STRSIZE", 1, {}, -1, 0x16},  {"STRCOMP", 2, {}, -1, 0x17},  {"BYTEFILL", 3, {}, 0x18, -1},
      {"WORDFILL", 3, {}, 0x19, -1}, {"LONGFILL", 3, {}, 0x1A, -1}, {"WAITPEQ", 3, {}, 0x1B, -1},
      {"BYTEMOVE", 3, {}, 0x1C, -1}, {"WORDMOVE", 3, {}, 0x1D, -1}, {"LONGMOVE", 3, {}, 0x1E, -1},
      {"WAITPNE", 3, {}, 0x1F, -1},  {"CLKSET", 2, {}, 0x20, -1},   {"COGSTOP", 1, {}, 0x21, -1},
      {"LOCKRET", 1, {}, 0x22, -1},  {"WAITCNT", 1, {}, 0x23, -1},  {"WAITVID", 2, {}, 0x27, -1},
      {"LOCKNEW", 0, {}, 0x2D, 0x29}, {"LOCKSET", 1, {}, 0x2E, 0x2A}, {"LOCKCLR", 1, {}, 0x2F, 0x2B},
      // A reboot is clkset($80, 0): the CLK register's reset bit.
      {"REBOOT", 0, {0x80, 0}, 0x20, -1},
  };
  return forms;
}

}  // namespace

bool IsLookWord(std::string_view upper) {
  return upper == "LOOKUP" || upper == "LOOKUPZ" || upper == "LOOKDOWN" || upper == "LOOKDOWNZ";
}

const BuiltinForm* FindBuiltin(std::string_view upper) {
  for (const BuiltinForm& f : Builtins())
    if (f.name == upper) return &f;
  return nullptr;
}

}  // namespace owlet::spin
