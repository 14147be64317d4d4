/*
 * Builds the parts around one shared context, then gathers their commands into one table.
 */
#include "app/program.h"

namespace owlet {

// The parts receive cx_ before it is constructed, as it is declared last; their constructors may
// keep the reference but not use it.
Program::Program(UiHost& ui, Clock& clock, SerialPortOpener& ports, Desktop& desktop)
    : state_(std::make_unique<DebugState>()),
      listingPart_(cx_, listing_),
      viewers_(cx_, listing_),
      settings_(cx_),
      ide_(cx_, desktop),
      mainWindow_(cx_),
      cx_{*state_, ui, clock, ports, menu_,
          {listingPart_, viewers_, settings_, ide_, mainWindow_, commands_}} {
  AddCoreCommands(commands_);
  listingPart_.AddCommands(commands_);
  viewers_.AddCommands(commands_);
  ide_.AddCommands(commands_);
  MainWindowComponent::AddCommands(commands_);
}

}  // namespace owlet
