#include "toolchain/front/source_text.h"

#include <cstdint>

#include "toolchain/front/charmap.h"

namespace owlet::front {
namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kReplacement = 0xFFFD;

uint8_t ByteAt(std::string_view s, size_t i) { return static_cast<uint8_t>(s[i]); }

// Every byte-order mark is dropped, not only the first: an editor that joins
// files can leave one inside.
void Put(std::string& out, char16_t unit) {
  if (unit != kByteOrderMark) out.push_back(static_cast<char>(FontByte(unit)));
}

// A lone odd byte at the end is not a character and is dropped.
void FromUtf16(std::string_view bytes, bool bigEndian, std::string& out) {
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const unsigned hi = bigEndian ? ByteAt(bytes, i) : ByteAt(bytes, i + 1);
    const unsigned lo = bigEndian ? ByteAt(bytes, i + 1) : ByteAt(bytes, i);
    Put(out, static_cast<char16_t>(hi << 8 | lo));
  }
}

// UTF-8 becomes the UTF-16 units the compiler would hold: a character beyond
// U+FFFF as its two surrogates, a malformed sequence as one U+FFFD.
void FromUtf8(std::string_view bytes, std::string& out) {
  size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t lead = ByteAt(bytes, i);
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) {
      Put(out, kReplacement);
      ++i;
      continue;
    }
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    size_t taken = 1;
    for (; taken <= static_cast<size_t>(extra); ++taken) {
      if (i + taken >= bytes.size() || (ByteAt(bytes, i + taken) & 0xC0) != 0x80) break;
      c = c << 6 | (ByteAt(bytes, i + taken) & 0x3Fu);
    }
    i += taken;
    if (taken <= static_cast<size_t>(extra) || c > 0x10FFFF) {
      Put(out, kReplacement);
    } else if (c > 0xFFFF) {
      c -= 0x10000;
      Put(out, static_cast<char16_t>(0xD800 + (c >> 10)));
      Put(out, static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      Put(out, static_cast<char16_t>(c));
    }
  }
}

}  // namespace

std::string_view SourceText(std::string_view file, std::string& storage) {
  storage.clear();
  if (file.starts_with("\xFF\xFE")) {
    FromUtf16(file.substr(2), false, storage);
  } else if (file.starts_with("\xFE\xFF")) {
    FromUtf16(file.substr(2), true, storage);
  } else if (file.starts_with("\xEF\xBB\xBF")) {
    FromUtf8(file.substr(3), storage);
  } else {
    return file;
  }
  return storage;
}

}  // namespace owlet::front
