#include "listing/source_text.h"

#include <filesystem>
#include <fstream>

#include "text/codepage.h"

namespace owlet {

namespace {

constexpr size_t kChunk = 64 * 1024;

bool IsTerminator(unsigned value) { return value == '\r' || value == '\n' || value == 0; }

char16_t UnitAt(const std::string& bytes, size_t at) {
  return static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                               static_cast<unsigned char>(bytes[at + 1]) << 8);
}

bool NextByteLine(SourceText& t, std::string& line) {
  const size_t size = t.bytes.size();
  if (t.pos >= size) return false;
  const char* data = t.bytes.data();
  size_t end = t.pos;
  while (end < size && !IsTerminator(static_cast<unsigned char>(data[end]))) ++end;
  line.assign(data + t.pos, end - t.pos);
  if (end < size) end += (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n') ? 2 : 1;
  t.pos = end;
  return true;
}

// An odd byte at the end of a UTF-16 file is no unit and is ignored.
bool NextUnitLine(SourceText& t, std::string& line) {
  const size_t size = t.bytes.size();
  if (t.pos + 1 >= size) return false;
  t.units.clear();
  size_t at = t.pos;
  while (at + 1 < size && !IsTerminator(UnitAt(t.bytes, at))) {
    t.units.push_back(UnitAt(t.bytes, at));
    at += 2;
  }
  if (at + 1 < size) {
    const bool crlf = UnitAt(t.bytes, at) == u'\r' && at + 3 < size && UnitAt(t.bytes, at + 2) == u'\n';
    at += crlf ? 4 : 2;
  }
  t.pos = at;
  line = Utf16ToCp1252(t.units);
  return true;
}

}  // namespace

bool OpenSourceText(const std::string& path, SourceText& text) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  text.bytes.clear();
  text.pos = 0;
  char chunk[kChunk];
  while (file.read(chunk, kChunk) || file.gcount() > 0) {
    text.bytes.append(chunk, static_cast<size_t>(file.gcount()));
  }
  if (file.bad()) return false;
  text.utf16 = text.bytes.size() >= 2 && UnitAt(text.bytes, 0) == 0xFEFF;
  if (text.utf16) text.pos = 2;
  return true;
}

bool NextSourceLine(SourceText& text, std::string& line) {
  return text.utf16 ? NextUnitLine(text, line) : NextByteLine(text, line);
}

}  // namespace owlet
