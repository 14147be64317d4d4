#pragma once
// Where a source's lines end: at CR, LF or CR LF, counted alike by the
// preprocessor and the reader of lines, so that both give a line the same
// number.

#include <cstddef>
#include <string_view>

namespace owlet::front {

struct LineSpan {
  size_t end;   // the line's text ends here
  size_t next;  // the next line begins here, after the line's end
};

// The line of text that begins at pos.
inline LineSpan LineAt(std::string_view text, size_t pos) {
  size_t end = text.find_first_of("\r\n", pos);
  if (end == std::string_view::npos) end = text.size();
  size_t next = end;
  if (next < text.size() && text[next] == '\r') ++next;
  if (next < text.size() && text[next] == '\n' && (next == end || text[end] == '\r')) ++next;
  return {end, next};
}

}  // namespace owlet::front
