#pragma once
// The menu bar's structure: the menus in their order, their items, the
// "&Font Size" sub-menu and the separators, each item's label as built and
// after start-up, and the keyboard shortcuts of the main window. The menu
// model holds the labels and check marks; this table is what every host
// builds its menus from.

#include <array>
#include <span>
#include <string>

#include "core/menu.h"
#include "core/virtual_keys.h"

namespace owlet {

enum class MenuEntryKind { Item, Separator, SubMenuBegin, SubMenuEnd };

struct MenuEntry {
  MenuEntryKind kind = MenuEntryKind::Item;
  MenuId id = MenuId::GetAsmCode;  // for Item
  const char* label = "";          // for Item: as built; for SubMenuBegin: the sub-menu's title
  bool checkable = false;          // the item shows a check mark
};

struct MenuDef {
  const char* title;
  std::span<const MenuEntry> entries;
};

// "&File", "&Debug", "&COM", "&Help", in that order.
std::span<const MenuDef> MenuBar();

// Every label of the menu model as the menu is built.
void SetBuiltLabels(MenuModel& menu);

// Relabels the three items that change during start-up and appends the
// shortcut texts of the other seven.
void FinishLabels(MenuModel& menu);

struct Shortcut {
  int virtualKey;
  bool shift;  // Shift held, and no other modifier; otherwise no modifier at all
  MenuId id;
};

// The eleven shortcuts of the main window.
std::span<const Shortcut> Shortcuts();

}  // namespace owlet
