/*
 * Knows the words with a built-in meaning. FindPredefined gives constants and registers their
 * values, and IsReserved adds the other words a symbol may not take. Both compare exactly, so a
 * name has to go through Upper first.
 */
#include "toolchain/pasm/names.h"

#include <bit>
#include <numbers>

#include "p8x32a/instruction_set.h"
#include "p8x32a/registers.h"

namespace owlet::pasm {
namespace {

struct Predefined {
  std::string_view name;
  uint32_t value;
};

// The clock names are single bits meant to be combined: XTAL1 + PLL16X is $408.
constexpr Predefined kPredefined[] = {
    {"TRUE", 0xFFFFFFFFu},  {"FALSE", 0},       {"POSX", 0x7FFFFFFFu}, {"NEGX", 0x80000000u},
    {"RCFAST", 0x001},      {"RCSLOW", 0x002},  {"XINPUT", 0x004},     {"XTAL1", 0x008},
    {"XTAL2", 0x010},       {"XTAL3", 0x020},   {"PLL1X", 0x040},      {"PLL2X", 0x080},
    {"PLL4X", 0x100},       {"PLL8X", 0x200},   {"PLL16X", 0x400},
};

constexpr std::string_view kWords[] = {
    "WZ",  "WC",  "WR",  "NR",  "ORG", "RES", "FIT", "LONG",  "WORD",  "BYTE",  "CON",
    "VAR", "OBJ", "PUB", "PRI", "DAT", "AND", "OR",  "NOT",   "FLOAT", "ROUND", "TRUNC"};

}  // namespace

// Changes ASCII letters alone, whatever the locale.
std::string Upper(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool FindPredefined(std::string_view upperName, Value& value) {
  // Kept out of the table because its value is a float.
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
  for (uint32_t r = 0; r < p8x32a::kRegisterCount; ++r) {
    if (p8x32a::kRegisterNames[r] == upperName) {
      // Relies on the names standing in address order: index 3 gets kFirstRegister + 3.
      value = {p8x32a::kFirstRegister + r, false};
      return true;
    }
  }
  return false;
}

bool IsReserved(std::string_view upperName) {
  Value unused;
  if (FindPredefined(upperName, unused)) return true;
  for (std::string_view w : kWords)
    if (w == upperName) return true;
  // A condition may have the number 0, so a negative result is what means not found.
  return p8x32a::FindMnemonic(upperName) != nullptr || p8x32a::FindCondition(upperName) >= 0;
}

}  // namespace owlet::pasm
