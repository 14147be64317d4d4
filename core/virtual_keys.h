#pragma once
// The virtual key codes of every key the program reacts to or presses: the
// numbering the window events, the shortcut table and the IDE bridge share.

#include <cstdint>

namespace owlet {

// Function key n (1 to 12).
constexpr uint8_t VkF(int n) { return static_cast<uint8_t>(0x6F + n); }

inline constexpr uint8_t kVkControl = 0x11;
inline constexpr uint8_t kVkPause = 0x13;
inline constexpr uint8_t kVkLeft = 0x25;
inline constexpr uint8_t kVkUp = 0x26;
inline constexpr uint8_t kVkRight = 0x27;
inline constexpr uint8_t kVkDown = 0x28;
inline constexpr uint8_t kVkA = 0x41;
inline constexpr uint8_t kVkC = 0x43;
inline constexpr uint8_t kVkF1 = VkF(1);
inline constexpr uint8_t kVkF2 = VkF(2);
inline constexpr uint8_t kVkF4 = VkF(4);
inline constexpr uint8_t kVkF5 = VkF(5);
inline constexpr uint8_t kVkF6 = VkF(6);
inline constexpr uint8_t kVkF7 = VkF(7);
inline constexpr uint8_t kVkF8 = VkF(8);
inline constexpr uint8_t kVkF9 = VkF(9);
inline constexpr uint8_t kVkF10 = VkF(10);
inline constexpr uint8_t kVkF11 = VkF(11);
inline constexpr uint8_t kVkF12 = VkF(12);

}  // namespace owlet
