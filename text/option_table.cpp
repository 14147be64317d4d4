/*
 * Reads the number of a command-line option digit by digit and refuses it as soon as it would pass
 * max; value is written only on success.
 */
#include "text/option_table.h"

namespace owlet {

bool ParseBoundedNumber(const std::string& text, uint64_t max, uint64_t& value) {
  std::string digits = text;
  int base = 10;
  if (digits.rfind("$", 0) == 0) {
    digits = digits.substr(1);
    base = 16;
  } else if (digits.rfind("0x", 0) == 0 || digits.rfind("0X", 0) == 0) {
    digits = digits.substr(2);
    base = 16;
  }
  if (digits.empty()) return false;
  uint64_t v = 0;
  for (char ch : digits) {
    if (ch == '_') continue;
    int d = ch >= '0' && ch <= '9'   ? ch - '0'
            : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
            : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                     : 99;
    if (d >= base || static_cast<uint64_t>(d) > max) return false;
    // Dividing first keeps v from wrapping: with max 255, v 25 and digit 6 in base 10, (255 - 6) /
    // 10 is 24, so 256 is refused.
    if (v > (max - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) return false;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
  value = v;
  return true;
}

}  // namespace owlet
