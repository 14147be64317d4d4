#pragma once
// The IDE bridge as the program wires it: the desktop it drives, the Auto
// Mode actions and the IDE window's title for the core, and the three
// commands that bring a source in for the dispatch table.

#include "core/command_table.h"
#include "core/context.h"
#include "ide/desktop.h"

namespace owlet {

class IdeComponent : public IdeBridge {
public:
  // cx may still be under construction; it is used from the first call on.
  IdeComponent(Context& cx, Desktop& desktop) : cx_(cx), desktop_(desktop) {}

  void MainMinimised() override;
  void MainRestored() override;
  std::string WindowTitle(uint64_t window) override;

  // Get Asm code, Upload code and Open SourceFile.
  void AddCommands(CommandTable& table);

private:
  Context& cx_;
  Desktop& desktop_;
};

}  // namespace owlet
