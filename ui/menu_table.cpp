/*
 * Holds the menu bar and the shortcuts as constant tables and writes their labels into a menu
 * model. The tables are flat: a sub-menu is a run of entries between a begin and an end marker, so
 * a reader walks each menu once and switches target at the markers. MenuBar and Shortcuts hand out
 * views of these tables, which stay valid for the whole run. SetBuiltLabels has to come before
 * FinishLabels, because the second appends to labels the model already holds.
 */
#include "ui/menu_table.h"

namespace owlet {

namespace {

constexpr MenuEntry Item(MenuId id, const char* label, bool checkable = false) {
  return {MenuEntryKind::Item, id, label, checkable};
}
constexpr MenuEntry Separator() { return {MenuEntryKind::Separator}; }
// The id is only a filler here, and it equals that of a real item. Code that walks the entries
// must look at the kind before it uses the id.
constexpr MenuEntry SubMenu(const char* title) {
  return {MenuEntryKind::SubMenuBegin, MenuId::GetAsmCode, title};
}
constexpr MenuEntry SubMenuEnd() { return {MenuEntryKind::SubMenuEnd}; }

constexpr MenuEntry kFile[] = {
    Item(MenuId::GetAsmCode, "&Get Asm Code"),
    Item(MenuId::UploadCode, "Upload Code"),
    Item(MenuId::OpenSourceFile, "Open SourceFile"),
    Item(MenuId::UploadToEeprom, "Upload to &EEPROM", true),
    Separator(),
    SubMenu("&Font Size"),
    Item(MenuId::FontSize10, "10", true),
    Item(MenuId::FontSize12, "12", true),
    Item(MenuId::FontSize14, "14", true),
    SubMenuEnd(),
    Item(MenuId::SaveSettings, "&SaveSettings"),
    Separator(),
    Item(MenuId::Quit, "&Quit"),
};

constexpr MenuEntry kDebug[] = {
    Item(MenuId::Run, "&Run"),
    Item(MenuId::RunToCursor, "Run to Cursor"),
    Item(MenuId::Stop, "Sto&p"),
    Item(MenuId::Step, "&Step"),
    Item(MenuId::StepOver, "Step &over"),
    Item(MenuId::SetAddress, "Set &Address"),
    Separator(),
    Item(MenuId::ToggleBreakpoint, "Toggle &Breakpoint"),
    Item(MenuId::ToggleWatchpoint, "Toggle &Watchpoint"),
    Item(MenuId::ClearAllBreakpoints, "&Clear all Breakpoints"),
    Separator(),
    Item(MenuId::ShowCogViewer, "COG RAM &Viewer"),
    Item(MenuId::ShowHubViewer, "&Main RAM Viewer"),
    Item(MenuId::ShowPinViewer, "&Pin Viewer"),
    Item(MenuId::ShowTerminal, "T&erminal"),
    Item(MenuId::ViewersOnTop, "Viewers always on &Top", true),
};

constexpr MenuEntry kCom[] = {
    Item(MenuId::ComPort, "&Com Port"),
    Item(MenuId::ComOpenClose, "Com &Open/Close", true),
    Separator(),
    Item(MenuId::AutoMode, "&Auto Mode", true),
};

constexpr MenuEntry kHelp[] = {
    Item(MenuId::UsersManual, "&Index"),
    Item(MenuId::About, "&About"),
    Item(MenuId::Website, "&Website"),
};

constexpr MenuDef kMenuBar[] = {
    {"&File", kFile},
    {"&Debug", kDebug},
    {"&COM", kCom},
    {"&Help", kHelp},
};

// F6 and Pause both mean Stop, so the eleven rows reach ten commands. F9 stands here twice and is
// told apart by the shift flag alone.
constexpr Shortcut kShortcuts[] = {
    {kVkF1, false, MenuId::UsersManual},
    {kVkF2, false, MenuId::GetAsmCode},
    {kVkF4, false, MenuId::RunToCursor},
    {kVkF5, false, MenuId::Run},
    {kVkF6, false, MenuId::Stop},
    {kVkPause, false, MenuId::Stop},
    {kVkF7, false, MenuId::StepOver},
    {kVkF8, false, MenuId::Step},
    {kVkF9, false, MenuId::ToggleBreakpoint},
    // The label of this item shows "^F9", but the key is Shift+F9.
    {kVkF9, true, MenuId::ToggleWatchpoint},
    {kVkF11, false, MenuId::UploadCode},
};

}  // namespace

std::span<const MenuDef> MenuBar() { return kMenuBar; }

std::span<const Shortcut> Shortcuts() { return kShortcuts; }

// The test of the kind matters: separators and sub-menu markers carry GetAsmCode as their id, so
// without it the first separator would blank that item's label.
void SetBuiltLabels(MenuModel& menu) {
  for (const MenuDef& m : kMenuBar) {
    for (const MenuEntry& e : m.entries) {
      if (e.kind == MenuEntryKind::Item) menu.SetLabel(e.id, e.label);
    }
  }
}

// Run once per built menu. The first three labels are replaced whole, but the others grow from
// what the model holds: "&Run" becomes "&Run\tF5", and a second run would make it "&Run\tF5\tF5".
void FinishLabels(MenuModel& menu) {
  menu.SetLabel(MenuId::GetAsmCode, "&Get Asm code\tF2");
  menu.SetLabel(MenuId::UploadCode, "Upload code\tF11");
  menu.SetLabel(MenuId::UsersManual, "User's Manual\tF1");
  const std::pair<MenuId, const char*> appended[] = {
      {MenuId::Run, "\tF5"},  {MenuId::RunToCursor, "\tF4"}, {MenuId::Stop, "\tF6"},
      {MenuId::Step, "\tF8"}, {MenuId::StepOver, "\tF7"},
      {MenuId::ToggleBreakpoint, "\tF9"}, {MenuId::ToggleWatchpoint, "\t^F9"},
  };
  for (const auto& [id, text] : appended) menu.SetLabel(id, menu.Label(id) + text);
}

}  // namespace owlet
