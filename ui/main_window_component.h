#pragma once
// The main window as the program wires it: its building and layout for the
// core, and the small commands of its menus for the dispatch table.

#include "core/command_table.h"
#include "core/context.h"

namespace owlet {

class MainWindowComponent : public MainWindow {
public:
  // cx may still be under construction; it is used from the first call on.
  explicit MainWindowComponent(Context& cx) : cx_(cx) {}

  void BuildMainWindow() override;
  void FinishMenus() override;
  void FitListing() override;

  // The font sizes, Viewers always on Top, Auto Mode, the manual, the web page.
  static void AddCommands(CommandTable& table);

private:
  Context& cx_;
};

}  // namespace owlet
