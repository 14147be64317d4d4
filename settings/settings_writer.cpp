#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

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

void AddGeometry(Lines& out, const char* prefix, const Geometry& g, bool withSize) {
  const std::string p(prefix);
  out.Add(p + "Left", g.Left);
  out.Add(p + "Top", g.Top);
  if (!withSize) return;
  out.Add(p + "Width", g.Width);
  out.Add(p + "Height", g.Height);
}

// The key prefix of each tool window's geometry, in the file's order. The
// pin window's size is fixed, so only its place is saved.
struct SavedWindow {
  WindowId id;
  const char* prefix;
  bool withSize;
};
constexpr SavedWindow kSavedWindows[] = {
    {WindowId::HubViewer, "Hub", true},
    {WindowId::CogViewer, "Cog", true},
    {WindowId::PinWindow, "Pin", false},
};

std::string SettingsText(Context& cx) {
  Lines out;
  out.Add("* OWLET Settings * v0.1");
  out.Add("[Config]");
  out.Add("ComNr", cx.st.ComNr);
  out.Add("BinPath", cx.st.BinPath);
  out.Add("AutoDis", cx.menu.Checked(MenuId::AutoMode) ? 1 : 0);
  out.Add("SpinPath", cx.st.SpinPath);
  AddGeometry(out, "Win", cx.ui.GetGeometry(WindowId::Main), true);
  int32_t winMode = cx.menu.Checked(MenuId::ViewersOnTop) ? kViewersOnTopBit : 0;
  // The pin window counts as open whichever of the Pin viewer and the About
  // panel it shows: the next start opens it as the Pin viewer.
  for (const SavedWindow& w : kSavedWindows) {
    if (!cx.ui.IsOpen(w.id)) continue;
    AddGeometry(out, w.prefix, cx.ui.GetGeometry(w.id), w.withSize);
    winMode += WinModeBit(w.id);
  }
  out.Add("WinMode", winMode);
  return out.text;
}

}  // namespace

void WriteSettings(Context& cx, const std::string& path) {
  const std::string text = SettingsText(cx);

  // The new settings go to a file beside the old one and replace it by a
  // rename only once they are complete, so a write that fails half-way (a
  // full disk, a lost network folder) leaves the old settings whole.
  const std::string temp = path + ".tmp";
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  if (!out) return;  // nothing was created
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  std::error_code failed;
  if (out) std::filesystem::rename(temp, path, failed);
  if (!out || failed) std::filesystem::remove(temp, failed);
}

}  // namespace owlet
