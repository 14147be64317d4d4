/*
 * Turns a filter such as "Text|*.txt;*.log" into "Text (*.txt *.log)"; fields count from 1, odd
 * ones being labels, and a label with empty patterns is left out.
 */
#include "ui/qt/file_filter.h"

#include "text/text_ops.h"

namespace owlet {

std::string QtFileFilter(const std::string& filter) {
  std::string result;
  const int fields = Count(filter, '|') + 1;
  for (int i = 1; i + 1 <= fields; i += 2) {
    const std::string label = Field(filter, i, '|');
    const std::string patterns = Replace(Field(filter, i + 1, '|'), ";", " ");
    if (patterns.empty()) continue;
    if (!result.empty()) result += ";;";
    result += label + " (" + patterns + ")";
  }
  return result;
}

}  // namespace owlet
