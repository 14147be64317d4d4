#pragma once
// Key presses as the IDE sees them: each key goes down and straight back up,
// with no pause between the events.

#include <cstdint>

#include "ide/desktop.h"

namespace owlet {

void PressKey(Desktop& desktop, uint8_t vk);
// Ctrl down, key down, key up, Ctrl up.
void PressCtrlKey(Desktop& desktop, uint8_t vk);

}  // namespace owlet
