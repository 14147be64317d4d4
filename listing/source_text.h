#pragma once
// A source file as a sequence of single-byte lines. The file is read whole
// and then cut at CR, LF, CR LF and NUL. A UTF-16 file (little-endian, with
// its byte-order mark) is converted to the program's code page first: every
// terminator unit becomes the same byte and no other character becomes one,
// so it is cut exactly as its units would be.

#include <cstddef>
#include <string>

#include "text/whole_file.h"

namespace owlet {

struct SourceText {
  std::string bytes;  // the whole file, in the code page
  size_t pos = 0;     // next byte to read
  // The file's line (from 1, counted at CR, LF and CR LF) that the last line
  // read belongs to: a NUL cuts a line without ending it, as an assembler
  // counts the lines.
  int lineNumber = 0;
  bool lineEnded = true;  // the last line read ended at CR or LF
};

// Reads the file at path into text.
FileRead OpenSourceText(const std::string& path, SourceText& text);

// The next line without its terminator; false when no byte is left.
bool NextSourceLine(SourceText& text, std::string& line);

}  // namespace owlet
