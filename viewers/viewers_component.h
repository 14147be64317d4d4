#pragma once
// The tool windows as the program wires them: their models, the
// core's operations on them, and their menu commands and control events for
// the dispatch table.

#include "core/command_table.h"
#include "core/context.h"
#include "viewers/cog_viewer.h"
#include "viewers/hub_viewer.h"
#include "viewers/pin_window.h"
#include "viewers/terminal.h"

namespace owlet {

class ViewersComponent : public Viewers {
public:
  // cx may still be under construction; it is used from the first call on.
  // listing: the rows the COG RAM viewer takes its labels from.
  ViewersComponent(Context& cx, const Listing& listing) : cx_(cx), listing_(listing) {}

  void Open(WindowId window) override;
  void LayOut(WindowId window) override;
  void RefreshCogViewer() override;
  void RefreshHubViewer() override;
  void DrawPins(uint32_t states) override;
  void DrawAbout() override;
  void ShowProgramText(const std::string& text) override;

  // The four Show commands, About, and the events of the two RAM viewers
  // and the Terminal.
  void AddCommands(CommandTable& table);

  CogViewer cog;
  HubViewer hub;
  PinWindow pin;
  Terminal terminal;

private:
  Context& cx_;
  const Listing& listing_;
};

}  // namespace owlet
