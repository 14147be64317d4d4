#pragma once
// The dispatch table: the handler of each menu command and of each control's
// events. It is filled where the program is put together, each component
// adding its own commands; the core adds those it carries out itself.

#include <array>
#include <functional>

#include "core/events.h"
#include "core/menu.h"

namespace owlet {

struct Context;

class CommandTable {
public:
  using Handler = std::function<void(Context&)>;

  void Set(MenuId item, Handler handler);
  void Set(ControlId control, Handler handler);

  // Runs the handler; nothing for an item without one (there is no item 22)
  // or a number beyond the table.
  void Run(Context& cx, MenuId item) const;
  void Run(Context& cx, ControlId control) const;

private:
  std::array<Handler, kMenuItems> menu_;
  std::array<Handler, kControlIds> controls_;
};

// Quit, SaveSettings, Run, Stop, Step, Step over, Com Port, Com Open/Close.
void AddCoreCommands(CommandTable& table);

}  // namespace owlet
