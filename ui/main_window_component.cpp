/*
 * Passes the core's calls on to the free functions of the same names and enters the menu commands
 * in the dispatch table.
 */
#include "ui/main_window_component.h"

#include "ui/main_window.h"

namespace owlet {

// Without owlet:: the name would find this method, which hides the free function and takes no
// argument.
void MainWindowComponent::BuildMainWindow() { owlet::BuildMainWindow(cx_); }

void MainWindowComponent::FinishMenus() { owlet::FinishMenus(cx_); }

void MainWindowComponent::FitListing() { owlet::FitListing(cx_); }

void MainWindowComponent::AddCommands(CommandTable& table) {
  table.Set(MenuId::FontSize10, [](Context& cx) { FontSize(cx, 10); });
  table.Set(MenuId::FontSize12, [](Context& cx) { FontSize(cx, 12); });
  table.Set(MenuId::FontSize14, [](Context& cx) { FontSize(cx, 14); });
  table.Set(MenuId::ViewersOnTop, ViewersOnTop);
  table.Set(MenuId::AutoMode, AutoMode);
  table.Set(MenuId::UsersManual, UsersManual);
  table.Set(MenuId::Website, Website);
}

}  // namespace owlet
