#pragma once
// The Terminal's model: the program's own text, as its debug kernel sent
// it, kept across breaks and loads until the user clears it, and whether the
// window is open or not. A CR, an LF or a CR LF ends a line (Spin programs
// end theirs with CR, C ones with LF); a tab is kept; other control bytes
// show nothing. Once more than kTerminalKeptBytes have come, the oldest
// lines go.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/change_signal.h"
#include "core/context.h"

namespace owlet {

inline constexpr const char* kTerminalTitle = "Terminal";
inline constexpr const char* kTerminalClearText = "Clear";
inline constexpr size_t kTerminalKeptBytes = 64 * 1024;

struct Terminal {
  std::string Text;      // single-byte text, each line ended by '\n'
  bool AfterCr = false;  // the last byte was a CR: an LF next ends no second line
  // Where Text starts in all the text kept since the last Clear, and how
  // many Clears there were: a view that showed the text before can take
  // the lines that went off its front and add only what is new.
  uint64_t Start = 0;
  uint64_t Clears = 0;
  ChangeSignal TextChanged;
};

// Opens the window (replacing an open one) showing the text kept so far.
void OpenTerminal(Context& cx, Terminal& terminal);

void AppendTerminalText(Terminal& terminal, std::string_view bytes);

void ClearTerminal(Terminal& terminal);

}  // namespace owlet
