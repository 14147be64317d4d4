/*
 * Turns an assembled program into text: its errors, or a listing with cog address, hub offset,
 * code and source text in fixed columns. FormatListing has CodeRows split the code of a line into
 * rows and puts the source text beside the first one.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "toolchain/pasm/pasm.h"

namespace owlet::pasm {
namespace {

constexpr size_t kLongsPerRow = 4;
constexpr size_t kBytesPerRow = 8;
constexpr size_t kCodeWidth = 35;  // four longs

// digits is a minimum: a larger value prints in full rather than cut.
std::string Hex(uint32_t v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, v);
  return buf;
}

struct CodeRow {
  uint32_t offset;
  std::string code;
};

// A line's code as longs when it is whole longs at a long boundary, else as
// bytes; long lists wrap onto rows of their own.
std::vector<CodeRow> CodeRows(const ListedLine& l) {
  std::vector<CodeRow> rows;
  // Six bytes, or four at offset 2, are shown as bytes; 20 bytes at offset $10 make two rows of
  // longs, at $10 and $20.
  bool longs = l.bytes.size() % 4 == 0 && l.hubOffset % 4 == 0;
  size_t step = longs ? 4 * kLongsPerRow : kBytesPerRow;
  for (size_t start = 0; start < l.bytes.size(); start += step) {
    CodeRow row{l.hubOffset + static_cast<uint32_t>(start), {}};
    for (size_t i = start; i < l.bytes.size() && i < start + step; i += longs ? 4 : 1) {
      if (!row.code.empty()) row.code += ' ';
      if (longs) {
        uint32_t v = 0;
        // Hub RAM is little-endian, so bytes 78 56 34 12 show as 12345678.
        for (size_t k = 4; k-- > 0;) v = v << 8 | l.bytes[i + k];
        row.code += Hex(v, 8);
      } else {
        row.code += Hex(l.bytes[i], 2);
      }
    }
    rows.push_back(std::move(row));
  }
  // A line without code still needs a row to carry its text.
  if (rows.empty()) rows.push_back({l.hubOffset, {}});
  return rows;
}

}  // namespace

std::string FormatErrors(const Program& program, std::string_view fileName) {
  return front::FormatDiagnostics(program.errors, fileName);
}

std::string FormatListing(const Program& program) {
  std::string out;
  for (const ListedLine& l : program.lines) {
    std::vector<CodeRow> rows = CodeRows(l);
    for (size_t r = 0; r < rows.size(); ++r) {
      bool first = r == 0;
      std::string row = first && l.cogAddress >= 0 ? Hex(static_cast<uint32_t>(l.cogAddress), 3) : "   ";
      row += ' ' + Hex(rows[r].offset, 4) + "  " + rows[r].code;
      if (first) {
        // One long takes 8 characters and gets 27 spaces.
        row.append(kCodeWidth - std::min(kCodeWidth, rows[r].code.size()), ' ');
        row += "  " + l.text;
      }
      while (row.back() == ' ') row.pop_back();
      out += row + '\n';
    }
  }
  return out;
}

}  // namespace owlet::pasm
