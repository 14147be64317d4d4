#pragma once
// An error of a source, as the assembler and the Spin compiler report it:
// "file:line: message".

#include <string>
#include <string_view>
#include <vector>

namespace owlet::front {

struct Diagnostic {
  std::string file;  // the file's name as the user knows it; empty: the one being read
  int line = 0;      // 1-based; 0 for the file or the program as a whole
  std::string message;
};

// One "file:line: message" line each ("file: message" without a line); a
// diagnostic without a file is shown with fileName.
std::string FormatDiagnostics(const std::vector<Diagnostic>& diagnostics, std::string_view fileName = {});

}  // namespace owlet::front
