#include "text/codepage.h"

#include <array>

namespace owlet {

namespace {

// Bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are enough because Cp1252ToUnicode gives nothing above 0xFFFF. The euro sign 0x20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

char32_t Cp1252ToUnicode(uint8_t byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : char32_t{byte};
}

// The entries of kHigh that equal their own byte, such as 0x81, are found by the search, so every
// byte survives the way to Unicode and back.
uint8_t UnicodeToCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<uint8_t>(c);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == c) return static_cast<uint8_t>(0x80 + i);
  }
  return '?';
}

namespace {

constexpr uint8_t LowerOf(int byte) {
  if (byte >= 'A' && byte <= 'Z') return static_cast<uint8_t>(byte + 32);
  // 0xD7 is the multiplication sign; adding 32 would turn it into the division sign 0xF7.
  if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7) return static_cast<uint8_t>(byte + 32);
  switch (byte) {
    case 0x8A: return 0x9A;  // S caron
    case 0x8C: return 0x9C;  // OE
    case 0x8E: return 0x9E;  // Z caron
    case 0x9F: return 0xFF;  // Y diaeresis
    default: return static_cast<uint8_t>(byte);
  }
}

}  // namespace

// A constexpr variable would be local to this file; the extern declaration in the header is what
// lets Cp1252Lower reach it.
constexpr std::array<uint8_t, 256> kCp1252Lower = [] {
  std::array<uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) table[static_cast<size_t>(b)] = LowerOf(b);
  return table;
}();

std::string Utf16ToCp1252(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    // Half a surrogate pair on its own skips this branch and becomes "?" below, without consuming
    // the unit after it.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ++i;  // a character beyond the basic plane: never in the code page
      out.push_back('?');
      continue;
    }
    out.push_back(static_cast<char>(UnicodeToCp1252(u)));
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t c = 0;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      c = b & 0x07;
    } else {
      out.push_back('?');
      ++i;
      continue;
    }
    // A malformed or cut sequence is one unknown character.
    bool good = true;
    size_t j = 1;
    for (; j <= static_cast<size_t>(extra); ++j) {
      if (i + j >= text.size() || (static_cast<unsigned char>(text[i + j]) & 0xC0) != 0x80) {
        good = false;
        break;
      }
      c = (c << 6) | (static_cast<unsigned char>(text[i + j]) & 0x3F);
    }
    if (!good) {
      out.push_back('?');
      i += j;
      continue;
    }
    // A character in more bytes than it needs (C0 8A for a line feed), a
    // surrogate or one beyond Unicode is no character: read as what it
    // spells, an overlong form would smuggle a control past a check of the
    // bytes (a line end into a one-line value).
    constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kShortest[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      out.push_back('?');
      i += static_cast<size_t>(extra) + 1;
      continue;
    }
    out.push_back(static_cast<char>(UnicodeToCp1252(c)));
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The cast keeps bytes from 0x80 up from turning negative where char is signed.
  for (char ch : text) AppendUtf8(out, Cp1252ToUnicode(static_cast<uint8_t>(ch)));
  return out;
}

}  // namespace owlet
