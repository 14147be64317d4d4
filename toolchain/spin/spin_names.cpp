#include "toolchain/spin/spin_names.h"

#include <array>

#include "p8x32a/registers.h"
#include "toolchain/pasm/names.h"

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

constexpr std::string_view kWords[] = {
    "IF",       "IFNOT",     "ELSEIF",   "ELSEIFNOT", "ELSE",     "CASE",     "OTHER",   "REPEAT",  "FROM",
    "TO",       "STEP",      "WHILE",    "UNTIL",     "NEXT",     "QUIT",     "RETURN",  "ABORT",   "RESULT",
    "STRING",   "CONSTANT",  "LOOKUP",   "LOOKUPZ",   "LOOKDOWN", "LOOKDOWNZ", "COGNEW", "COGINIT", "COGID",
    "CLKFREQ",  "CLKMODE",   "CHIPVER",  "SPR",       "STRSIZE",  "STRCOMP",  "BYTEFILL", "WORDFILL", "LONGFILL",
    "BYTEMOVE", "WORDMOVE",  "LONGMOVE", "WAITPEQ",   "WAITPNE",  "WAITCNT",  "WAITVID", "CLKSET",  "COGSTOP",
    "LOCKNEW",  "LOCKSET",   "LOCKCLR",  "LOCKRET",   "REBOOT",
};

}  // namespace

std::optional<uint32_t> RegisterOf(std::string_view upper) {
  for (size_t i = 0; i < p8x32a::kRegisterNames.size(); ++i)
    if (p8x32a::kRegisterNames[i] == upper) return p8x32a::kFirstRegister + static_cast<uint32_t>(i);
  return std::nullopt;
}

int SizeWord(std::string_view upper) {
  if (upper == "BYTE") return 1;
  if (upper == "WORD") return 2;
  if (upper == "LONG") return 4;
  return 0;
}

bool IsLookWord(std::string_view upper) {
  return upper == "LOOKUP" || upper == "LOOKUPZ" || upper == "LOOKDOWN" || upper == "LOOKDOWNZ";
}

const BuiltinForm* FindBuiltin(std::string_view upper) {
  for (const BuiltinForm& f : Builtins())
    if (f.name == upper) return &f;
  return nullptr;
}

std::string Lower(std::string_view word) {
  std::string s(word);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool IsSpinWord(std::string_view upper) {
  for (std::string_view w : kWords)
    if (w == upper) return true;
  return pasm::IsReserved(upper);
}

}  // namespace owlet::spin
