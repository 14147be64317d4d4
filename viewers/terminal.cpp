/*
 * Turns program bytes into a bounded text buffer. The line-end state lives in Terminal, so a CR LF
 * split over two appends still makes one line. Opening, appending and clearing each end by
 * announcing TextChanged.
 */
#include "viewers/terminal.h"

namespace owlet {

void OpenTerminal(Context& cx, Terminal& terminal) {
  cx.ui.OpenWindow(WindowId::Terminal);
  cx.ui.SetTitle(WindowId::Terminal, kTerminalTitle);
  if (cx.menu.Checked(MenuId::ViewersOnTop)) cx.ui.SetTopmost(WindowId::Terminal, true);
  terminal.TextChanged.Announce();
}

void AppendTerminalText(Terminal& terminal, std::string_view bytes) {
  for (char c : bytes) {
    const bool lf = c == '\n';
    if (lf && terminal.AfterCr) {
      terminal.AfterCr = false;
      continue;
    }
    terminal.AfterCr = c == '\r';
    if (lf || c == '\r') {
      terminal.Text += '\n';
    } else if (c == '\t' || static_cast<unsigned char>(c) >= 0x20) {
      terminal.Text += c;
    }
  }
  if (terminal.Text.size() > kTerminalKeptBytes) {
    // Whole lines go, so that the first one shown is not cut.
    const size_t cut = terminal.Text.find('\n', terminal.Text.size() - kTerminalKeptBytes);
    // With 65546 bytes the search starts at index 10; a newline at 12 makes gone 13. If none
    // follows, just the excess goes.
    const size_t gone = cut == std::string::npos ? terminal.Text.size() - kTerminalKeptBytes : cut + 1;
    terminal.Text.erase(0, gone);
    terminal.Start += gone;
  }
  terminal.TextChanged.Announce();
}

void ClearTerminal(Terminal& terminal) {
  terminal.Text.clear();
  terminal.AfterCr = false;
  terminal.Start = 0;
  // Start may already have been 0, so it alone cannot show a clear.
  ++terminal.Clears;
  terminal.TextChanged.Announce();
}

}  // namespace owlet
