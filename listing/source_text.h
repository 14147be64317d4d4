#pragma once
// A source file as a sequence of single-byte lines. The file is read whole
// and then cut at CR, LF, CR LF and NUL; a UTF-16 file (little-endian, with
// its byte-order mark) is cut the same way unit by unit and each line is
// converted to the program's code page.

#include <cstddef>
#include <string>

namespace owlet {

struct SourceText {
  std::string bytes;     // the whole file
  size_t pos = 0;        // next byte to read
  bool utf16 = false;
  std::u16string units;  // the line being cut from a UTF-16 file
};

// Reads the file at path into text. False when it cannot be opened or read.
bool OpenSourceText(const std::string& path, SourceText& text);

// The next line without its terminator; false when no byte is left.
bool NextSourceLine(SourceText& text, std::string& line);

}  // namespace owlet
