/*
 * Answers what a name means to the language through linear searches of small tables, some here and
 * some from the chip's own headers. The lookups compare exactly, so callers pass names through
 * Upper first. IsReserved builds on FindPredefined, which in turn falls back on RegisterOf, so a
 * name added to either becomes reserved too.
 */
#include "toolchain/front/words.h"

#include <bit>
#include <numbers>

#include "p8x32a/instruction_set.h"
#include "p8x32a/registers.h"

namespace owlet::front {
namespace {

struct Predefined {
  std::string_view name;
  uint32_t value;
};

constexpr Predefined kPredefined[] = {
    {"TRUE", 0xFFFFFFFFu},  {"FALSE", 0},       {"POSX", 0x7FFFFFFFu}, {"NEGX", 0x80000000u},
    {"RCFAST", 0x001},      {"RCSLOW", 0x002},  {"XINPUT", 0x004},     {"XTAL1", 0x008},
    {"XTAL2", 0x010},       {"XTAL3", 0x020},   {"PLL1X", 0x040},      {"PLL2X", 0x080},
    {"PLL4X", 0x100},       {"PLL8X", 0x200},   {"PLL16X", 0x400},
};

// Only words that the other lookups of IsReserved don't supply need to be here; entries must be
// upper case to match.
constexpr std::string_view kWords[] = {
    // The assembler's and the sections'.
    "WZ",       "WC",        "WR",       "NR",        "ORG",      "RES",      "FIT",     "FILE",    "LONG",
    "WORD",     "BYTE",      "CON",      "VAR",       "OBJ",      "PUB",      "PRI",     "DAT",     "AND",
    "OR",       "NOT",       "FLOAT",    "ROUND",     "TRUNC",
    // Spin's statements, commands and functions.
    "IF",       "IFNOT",     "ELSEIF",   "ELSEIFNOT", "ELSE",     "CASE",     "OTHER",   "REPEAT",  "FROM",
    "TO",       "STEP",      "WHILE",    "UNTIL",     "NEXT",     "QUIT",     "RETURN",  "ABORT",   "RESULT",
    "STRING",   "CONSTANT",  "LOOKUP",   "LOOKUPZ",   "LOOKDOWN", "LOOKDOWNZ", "COGNEW", "COGINIT", "COGID",
    "CLKFREQ",  "CLKMODE",   "CHIPVER",  "SPR",       "STRSIZE",  "STRCOMP",  "BYTEFILL", "WORDFILL", "LONGFILL",
    "BYTEMOVE", "WORDMOVE",  "LONGMOVE", "WAITPEQ",   "WAITPNE",  "WAITCNT",  "WAITVID", "CLKSET",  "COGSTOP",
    "LOCKNEW",  "LOCKSET",   "LOCKCLR",  "LOCKRET",   "REBOOT",
};

}  // namespace

// Converts ASCII letters only, whatever the locale; other bytes pass unchanged.
std::string Upper(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string Lower(std::string_view word) {
  std::string s(word);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::optional<uint32_t> RegisterOf(std::string_view upperName) {
  // A register's address follows from its place in the table: the third name, index 2, gives
  // kFirstRegister + 2. Reordering the names would change the addresses.
  for (size_t i = 0; i < p8x32a::kRegisterNames.size(); ++i)
    if (p8x32a::kRegisterNames[i] == upperName) return p8x32a::kFirstRegister + static_cast<uint32_t>(i);
  return std::nullopt;
}

int SizeWord(std::string_view upperName) {
  if (upperName == "BYTE") return 1;
  if (upperName == "WORD") return 2;
  if (upperName == "LONG") return 4;
  return 0;
}

bool FindPredefined(std::string_view upperName, Value& value) {
  // PI stands apart from the table because it is the one float: its bits are the single-precision
  // pattern 0x40490FDB, with isFloat set.
  if (upperName == "PI") {
    value = {std::bit_cast<uint32_t>(std::numbers::pi_v<float>), true};
    return true;
  }
  for (const Predefined& p : kPredefined) {
    if (p.name == upperName) {
      value = {p.value, false};
      return true;
    }
  }
  if (const std::optional<uint32_t> r = RegisterOf(upperName)) {
    value = {*r, false};
    return true;
  }
  // value is left untouched when nothing matches.
  return false;
}

bool IsReserved(std::string_view upperName) {
  Value unused;
  if (FindPredefined(upperName, unused)) return true;
  for (std::string_view w : kWords)
    if (w == upperName) return true;
  // FindCondition gives an index, so 0 is a match and only a negative result means none.
  return p8x32a::FindMnemonic(upperName) != nullptr || p8x32a::FindCondition(upperName) >= 0;
}

}  // namespace owlet::front
