/*
 * Searches, cuts and rewrites byte strings for the rest of the program. Find alone deals in
 * positions from 1 and converts to the library's count from 0 and back; the other functions return
 * new strings or a count and leave their input unchanged.
 */
#include "text/text_ops.h"

#include "text/codepage.h"

namespace owlet {

int Find(std::string_view text, std::string_view pattern, int start) {
  if (text.empty() || pattern.empty()) return 0;
  if (start < 1) start = 1;
  if (static_cast<size_t>(start) > text.size()) return 0;
  // Find("abcabc", "a", 2) searches from index 1, meets the "a" at index 3 and returns 4.
  const size_t at = text.find(pattern, static_cast<size_t>(start - 1));
  return at == std::string_view::npos ? 0 : static_cast<int>(at + 1);
}

std::string Field(std::string_view text, int n, char delimiter) {
  if (n < 1) n = 1;
  size_t begin = 0;
  for (int piece = 1; piece < n; ++piece) {
    const size_t next = text.find(delimiter, begin);
    if (next == std::string_view::npos) return {};
    begin = next + 1;
  }
  // For piece 2 of "a,b,c" begin is 2 and end is 3, which cuts out "b". After a trailing delimiter
  // begin equals the size, which substr accepts and answers with an empty piece.
  const size_t end = text.find(delimiter, begin);
  return std::string(text.substr(begin, end == std::string_view::npos ? end : end - begin));
}

int Count(std::string_view text, char c) {
  int n = 0;
  for (char ch : text) n += ch == c ? 1 : 0;
  return n;
}

std::string Replace(std::string_view text, std::string_view a, std::string_view b) {
  // An empty pattern matches everywhere without moving begin, so the loop would never end.
  if (a.empty()) return std::string(text);
  std::string out;
  size_t begin = 0;
  for (size_t at = text.find(a); at != std::string_view::npos; at = text.find(a, begin)) {
    out.append(text.substr(begin, at - begin));
    out.append(b);
    // Goes on behind the match in the source, so inserted text is not searched again: "aa" to "a"
    // turns "aaa" into "aa".
    begin = at + a.size();
  }
  out.append(text.substr(begin));
  return out;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(Cp1252Lower(static_cast<unsigned char>(c)));
  return out;
}

std::string Trim(std::string_view text) {
  const size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return RTrim(text.substr(begin));
}

std::string RTrim(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string Left(std::string_view text, int n) {
  if (n <= 0) return {};
  return std::string(text.substr(0, static_cast<size_t>(n)));
}

// Splits at the same place as FilePart, so the two results joined give the path again.
std::string FolderPart(std::string_view path) {
  const size_t at = path.find_last_of("\\/");
  return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string FilePart(std::string_view path) {
  const size_t at = path.find_last_of("\\/");
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

}  // namespace owlet
