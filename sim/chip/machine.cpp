// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/chip/machine.h"

namespace owlet::sim {

Machine::Machine() {
  for (int i = 0; i < kCogCount; ++i) cogs[static_cast<size_t>(i)].id = i;
}

// Passes each kind on once, until its bit in reported is cleared; a kind met while no callback is
// set uses up its turn too.
void Machine::Report(NotReproduced what) {
  const uint32_t bit = 1u << static_cast<int>(what);
  if (reported & bit) return;
  reported |= bit;
  if (report) report(what);
}

void Machine::Reschedule() {
  pins.watched = 0;
  // Refilled in the order of pins.devices, so entry i is device i's next act.
  scheduler.deviceActs.clear();
  for (PinDevice* device : pins.devices) {
    pins.watched |= device->Watched();
    scheduler.deviceActs.push_back(device->NextAct());
  }
}

}  // namespace owlet::sim
