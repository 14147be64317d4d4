#pragma once
// The menu bar as data: the item numbers the dispatcher uses, and each item's
// label and check mark. A check mark is the whole state of its switch: this
// model is the only place it lives; the window system only shows it.

#include <array>
#include <string>

#include "core/change_signal.h"

namespace owlet {

enum class MenuId : int {
  GetAsmCode = 0,
  UploadCode = 1,
  OpenSourceFile = 2,
  FontSize10 = 3,
  FontSize12 = 4,
  FontSize14 = 5,
  SaveSettings = 6,
  Quit = 7,
  Run = 8,
  Stop = 9,
  Step = 10,
  StepOver = 11,
  SetAddress = 12,
  ToggleBreakpoint = 13,
  ToggleWatchpoint = 14,
  ClearAllBreakpoints = 15,
  ShowCogViewer = 16,
  ShowHubViewer = 17,
  ShowPinViewer = 18,
  ViewersOnTop = 19,
  ComPort = 20,
  ComOpenClose = 21,
  // there is no item 22
  AutoMode = 23,
  UsersManual = 24,
  About = 25,
  Website = 26,
  RunToCursor = 27,  // Debug > "Run to Cursor", F4: after the first items, whose numbers stay
  ShowTerminal = 28,  // Debug > "Terminal": likewise
  UploadToEeprom = 29,  // File > "Upload to EEPROM", a switch: likewise
};

constexpr int kMenuItems = 30;

// Every change of a label or a check mark is announced.
struct MenuModel {
  std::array<std::string, kMenuItems> labels{};
  std::array<bool, kMenuItems> checked{};
  ChangeSignal Changed;

  bool Checked(MenuId id) const { return checked[static_cast<int>(id)]; }
  void SetChecked(MenuId id, bool on) {
    checked[static_cast<int>(id)] = on;
    Changed.Announce();
  }
  const std::string& Label(MenuId id) const { return labels[static_cast<int>(id)]; }
  void SetLabel(MenuId id, std::string label) {
    labels[static_cast<int>(id)] = std::move(label);
    Changed.Announce();
  }
};

}  // namespace owlet
