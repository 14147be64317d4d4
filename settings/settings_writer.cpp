#include <string_view>

#include "text/whole_file.h"
#include "settings/ini_text.h"
#include "settings/settings_file.h"
#include "text/number_text.h"

namespace owlet {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

struct Lines {
  std::string text;
  void Add(std::string_view line) {
    text += line;
    text += kLineEnd;
  }
  void Add(std::string_view key, const std::string& value) {
    text += key;
    text += '=';
    Add(value);
  }
  void Add(std::string_view key, int32_t value) { Add(key, DecText(value)); }
};

bool OneLine(std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos; }

// A text with a line end in it (a folder whose name holds CR or LF) cannot
// be written as one line: it would end the entry and add entries of its own.
// Such a key keeps the value the file holds, as it was read, or is left out.
void AddText(Lines& out, std::string_view key, const std::string& value, const std::string& path) {
  if (OneLine(value)) {
    out.Add(key, value);
    return;
  }
  std::string old;
  if (ReadWholeFile(path, old) != FileRead::Ok) return;
  const std::optional<std::string> saved = ConfigText(ReadConfigGroup(old), key);
  if (saved.has_value() && OneLine(*saved)) out.Add(key, *saved);
}

void AddGeometry(Lines& out, const char* prefix, const Geometry& g, bool withSize) {
  const std::string p(prefix);
  out.Add(p + "Left", g.Left);
  out.Add(p + "Top", g.Top);
  if (!withSize) return;
  out.Add(p + "Width", g.Width);
  out.Add(p + "Height", g.Height);
}

// The key prefix of a tool window's geometry.
const char* KeyPrefix(WindowId window) {
  switch (window) {
    case WindowId::HubViewer: return "Hub";
    case WindowId::CogViewer: return "Cog";
    case WindowId::Terminal: return "Term";
    default: return "Pin";
  }
}

std::string SettingsText(Context& cx, const std::string& path) {
  Lines out;
  out.Add("* OWLET Settings * v0.1");
  out.Add("[Config]");
  out.Add("ComNr", cx.st.ComNr);
  AddText(out, "BinPath", cx.st.BinPath, path);
  out.Add("AutoDis", cx.menu.Checked(MenuId::AutoMode) ? 1 : 0);
  AddText(out, "SpinPath", cx.st.SpinPath, path);
  AddGeometry(out, "Win", cx.ui.GetGeometry(WindowId::Main), true);
  int32_t winMode = cx.menu.Checked(MenuId::ViewersOnTop) ? kViewersOnTopBit : 0;
  // The pin window counts as open whichever of the Pin viewer and the About
  // panel it shows: the next start opens it as the Pin viewer. Its size is
  // fixed, so only its place is saved.
  for (const ToolWindow& t : kToolWindows) {
    if (!cx.ui.IsOpen(t.id)) continue;
    AddGeometry(out, KeyPrefix(t.id), cx.ui.GetGeometry(t.id), t.id != WindowId::PinWindow);
    winMode += t.winModeBit;
  }
  out.Add("WinMode", winMode);
  return out.text;
}

}  // namespace

void WriteSettings(Context& cx, const std::string& path) {
  // The new settings replace the old file only once they are complete, so a
  // write that fails half-way (a full disk, a lost network folder) leaves
  // the old settings whole. A failure is not reported.
  ReplaceWholeFile(path, SettingsText(cx, path));
}

}  // namespace owlet
