/*
 * Turns numbers into text and back. The writers build digits from the lowest up, and Hex combines
 * HexLong with PadLeft. The readers never fail: ParseHex skips what it does not accept, ParseBin
 * takes it as 0, and ParseNumber stops there.
 */
#include "text/number_text.h"

namespace owlet {

namespace {

std::string HexDigits(uint64_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // The loop body runs before the test, so 0 still gives one digit.
  std::string out;
  do {
    out.insert(out.begin(), kDigits[v & 0xF]);
    v >>= 4;
  } while (v != 0);
  return out;
}

}  // namespace

std::string HexText(int32_t n) {
  return HexDigits(static_cast<uint64_t>(static_cast<int64_t>(n)));
}

std::string HexLong(uint32_t v) { return HexDigits(v); }

std::string PadLeft(std::string_view text, int n) {
  // Must precede the cast, which would make a negative n a huge width.
  if (n <= 0) return {};
  const auto width = static_cast<size_t>(n);
  // The cut falls on the end, so Hex(0x12345, 4) gives "1234" and loses the lowest digit.
  if (text.size() >= width) return std::string(text.substr(0, width));
  return std::string(width - text.size(), '0') + std::string(text);
}

std::string Hex(uint32_t v, int width) { return PadLeft(HexLong(v), width); }

std::string BinText(uint32_t v) {
  std::string out;
  do {
    out.insert(out.begin(), (v & 1) != 0 ? '1' : '0');
    v >>= 1;
  } while (v != 0);
  return out;
}

std::string DecText(int32_t v) { return std::to_string(v); }

uint32_t ParseHex(std::string_view text) {
  uint32_t r = 0;
  for (char ch : text) {
    int c = static_cast<unsigned char>(ch);
    // Folding to upper case comes before the range check, so "$1f" skips the "$" and gives 0x1F.
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    if (c < 48 || c > 70) continue;
    r = r * 16 + static_cast<uint32_t>(c <= 57 ? c - 48 : c - 55);
  }
  return r;
}

uint32_t ParseBin(std::string_view text) {
  uint32_t r = 0;
  for (char ch : text) r = r * 2 + (ch == '1' ? 1u : 0u);
  return r;
}

int64_t ParseNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  // Unsigned arithmetic: a long run of digits wraps instead of overflowing.
  uint64_t r = 0;
  auto digit = [&](char c, unsigned base) -> int {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    // A digit too large for the base ends the number: "%102" reads as binary 10, which is 2.
    return d >= 0 && static_cast<unsigned>(d) < base ? d : -1;
  };
  unsigned base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i < text.size() && text[i] == '%') {
    base = 2;
    ++i;
  }
  for (; i < text.size(); ++i) {
    const int d = digit(text[i], base);
    if (d < 0) break;
    r = r * base + static_cast<uint64_t>(d);
  }
  // Negates in unsigned arithmetic, which is defined for every value of r.
  if (negative) r = ~r + 1;
  return static_cast<int64_t>(r);
}

}  // namespace owlet
