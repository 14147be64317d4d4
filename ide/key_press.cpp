/*
 * Nests the key's down and up inside Ctrl's, so Ctrl is held throughout and released last.
 */
#include "ide/key_press.h"

namespace owlet {

void PressKey(Desktop& desktop, uint8_t vk) {
  desktop.KeyDown(vk);
  desktop.KeyUp(vk);
}

void PressCtrlKey(Desktop& desktop, uint8_t vk) {
  desktop.KeyDown(kVkControl);
  PressKey(desktop, vk);
  desktop.KeyUp(kVkControl);
}

}  // namespace owlet
