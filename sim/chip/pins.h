// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a device outside the chip sees of its 32 pins and how it drives them:
// the UART on P30/P31, a pin recorder, a test's stimulus. The chip asks each
// device when it next wants to change an input and tells it when a pin it
// watches changes level, so a chip whose pins nobody watches pays nothing.

#include <cstdint>

namespace owlet::sim {

inline constexpr uint64_t kNever = ~uint64_t{0};

class Chip;

class PinDevice {
public:
  virtual ~PinDevice() = default;

  // The pins whose level changes this device wants to hear of (OnPins).
  virtual uint32_t Watched() const { return 0; }
  // A watched pin changed: `levels` are all 32 levels from clock `clock` on.
  virtual void OnPins(uint64_t /*clock*/, uint32_t /*levels*/) {}

  // The clock from which this device next changes an input (kNever: none);
  // asked again after every Act and whenever Chip::Reschedule is called.
  virtual uint64_t NextAct() const { return kNever; }
  // Clock NextAct() has come: the device sets its inputs with
  // chip.SetExternal, which take effect during this clock.
  virtual void Act(Chip& /*chip*/, uint64_t /*clock*/) {}
};

}  // namespace owlet::sim
