#include "listing/source_text.h"

#include <cstdint>
#include <cstring>

#include "text/codepage.h"

namespace owlet {

namespace {

bool IsTerminator(unsigned value) { return value == '\r' || value == '\n' || value == 0; }

// Whether one of the eight bytes of w is CR, LF or NUL: a byte b of w is
// zero exactly when (b - 1) & ~b has its top bit set, and XOR makes the
// bytes equal to CR or LF zero.
bool HasTerminator(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kTops = 0x8080808080808080u;
  const auto anyZero = [](uint64_t v) { return (v - kOnes) & ~v & kTops; };
  return (anyZero(w) | anyZero(w ^ (kOnes * '\r')) | anyZero(w ^ (kOnes * '\n'))) != 0;
}

// Where the line that starts at pos ends: eight bytes at a time up to the
// word that holds its terminator, then byte by byte.
size_t LineEnd(const char* data, size_t pos, size_t size) {
  size_t end = pos;
  for (uint64_t w; end + sizeof w <= size; end += sizeof w) {
    std::memcpy(&w, data + end, sizeof w);
    if (HasTerminator(w)) break;
  }
  while (end < size && !IsTerminator(static_cast<unsigned char>(data[end]))) ++end;
  return end;
}

char16_t UnitAt(const std::string& bytes, size_t at) {
  return static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                               static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The units behind the byte-order mark; an odd byte at the end is no unit and
// is ignored. Plain ASCII, nearly all of a source, is taken as it is.
std::string FromUtf16(const std::string& bytes) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t end = bytes.size() & ~size_t{1};
  std::string out(end / 2, '\0');
  size_t n = 0;
  size_t at = 2;
  while (at < end) {
    if (in[at + 1] == 0 && in[at] < 0x80) {
      out[n++] = static_cast<char>(in[at]);
      at += 2;
      continue;
    }
    // A run of other characters, surrogate pairs among them.
    std::u16string units;
    while (at < end && !(in[at + 1] == 0 && in[at] < 0x80)) {
      units.push_back(static_cast<char16_t>(in[at] | in[at + 1] << 8));
      at += 2;
    }
    const std::string converted = Utf16ToCp1252(units);
    out.replace(n, converted.size(), converted);
    n += converted.size();
  }
  out.resize(n);
  return out;
}

}  // namespace

FileRead OpenSourceText(const std::string& path, SourceText& text) {
  text.pos = 0;
  text.lineNumber = 0;
  text.lineEnded = true;
  const FileRead read = ReadWholeFile(path, text.bytes);
  if (read != FileRead::Ok) return read;
  if (text.bytes.size() >= 2 && UnitAt(text.bytes, 0) == 0xFEFF) text.bytes = FromUtf16(text.bytes);
  return FileRead::Ok;
}

bool NextSourceLine(SourceText& t, std::string& line) {
  const size_t size = t.bytes.size();
  if (t.pos >= size) return false;
  const char* data = t.bytes.data();
  size_t end = LineEnd(data, t.pos, size);
  line.assign(data + t.pos, end - t.pos);
  if (t.lineEnded) ++t.lineNumber;
  t.lineEnded = end >= size || data[end] != 0;
  if (end < size) end += (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n') ? 2 : 1;
  t.pos = end;
  return true;
}

}  // namespace owlet
