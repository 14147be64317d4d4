#pragma once
// The three tool windows as the program wires them: their models, the
// core's operations on them, and their menu commands and control events for
// the dispatch table.

#include "core/command_table.h"
#include "core/context.h"
#include "viewers/cog_viewer.h"
#include "viewers/hub_viewer.h"
#include "viewers/pin_window.h"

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

  // The three Show commands, About, and the events of the two RAM viewers.
  void AddCommands(CommandTable& table);

  CogViewer cog;
  HubViewer hub;
  PinWindow pin;

private:
  Context& cx_;
  const Listing& listing_;
};

}  // namespace owlet
