/*
 * Compares lowered titles from the top of the Z order down, stopping at the first match.
 */
#include "ide/desktop.h"

#include "text/text_ops.h"

namespace owlet {

uint64_t Desktop::FindWindowByTitle(std::string_view title) {
  const std::string wanted = Lower(title);
  for (uint64_t w : TopLevelWindows()) {
    if (Lower(WindowTitle(w)) == wanted) return w;
  }
  return 0;
}

}  // namespace owlet
