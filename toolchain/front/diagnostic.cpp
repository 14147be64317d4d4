/*
 * Joins diagnostics into one text in the order given, leaving out the line number when it is not
 * positive.
 */
#include "toolchain/front/diagnostic.h"

namespace owlet::front {

std::string FormatDiagnostics(const std::vector<Diagnostic>& diagnostics, std::string_view fileName) {
  std::string text;
  for (const Diagnostic& d : diagnostics) {
    text += d.file.empty() ? std::string(fileName) : d.file;
    if (d.line > 0) text += ':' + std::to_string(d.line);
    text += ": " + d.message + '\n';
  }
  return text;
}

}  // namespace owlet::front
