/*
 * Searches titles after cutting them, so a part reaching past kMaxTitleChars is not found. Find
 * starts at position 1, and 0 means no match.
 */
#include "ide/ide_bridge.h"
#include "text/text_ops.h"

namespace owlet {

std::string ReadWindowTitle(Desktop& desktop, uint64_t window) {
  return Left(desktop.WindowTitle(window), kMaxTitleChars);
}

uint64_t FindWindowByTitlePart(Desktop& desktop, std::string_view part) {
  for (uint64_t w : desktop.TopLevelWindows()) {
    if (Find(ReadWindowTitle(desktop, w), part, 1) > 0) return w;
  }
  return 0;
}

}  // namespace owlet
