#pragma once
// The state fields the settings file holds, gathered so that a test can
// compare them all at once and a failure prints every one of them.

#include <ostream>
#include <string>

#include "core/debug_state.h"

namespace owlet::testing {

struct SettingsValues {
  int32_t ComNr, AutoDis, WinMode;
  std::string BinPath, SpinPath;
  int32_t WinLeft, WinTop, WinWidth, WinHeight;
  int32_t HubLeft, HubTop, HubWidth, HubHeight;
  int32_t CogLeft, CogTop, CogWidth, CogHeight;
  int32_t PinLeft, PinTop;
  bool operator==(const SettingsValues&) const = default;
};

inline SettingsValues ValuesOf(const DebugState& s) {
  return {s.ComNr,   s.AutoDis,  s.WinMode,  s.BinPath,   s.SpinPath, s.WinLeft, s.WinTop,
          s.WinWidth, s.WinHeight, s.HubLeft, s.HubTop,   s.HubWidth, s.HubHeight, s.CogLeft,
          s.CogTop,  s.CogWidth, s.CogHeight, s.PinLeft, s.PinTop};
}

inline void SetValues(DebugState& s, const SettingsValues& v) {
  s.ComNr = v.ComNr;
  s.AutoDis = v.AutoDis;
  s.WinMode = v.WinMode;
  s.BinPath = v.BinPath;
  s.SpinPath = v.SpinPath;
  s.WinLeft = v.WinLeft;
  s.WinTop = v.WinTop;
  s.WinWidth = v.WinWidth;
  s.WinHeight = v.WinHeight;
  s.HubLeft = v.HubLeft;
  s.HubTop = v.HubTop;
  s.HubWidth = v.HubWidth;
  s.HubHeight = v.HubHeight;
  s.CogLeft = v.CogLeft;
  s.CogTop = v.CogTop;
  s.CogWidth = v.CogWidth;
  s.CogHeight = v.CogHeight;
  s.PinLeft = v.PinLeft;
  s.PinTop = v.PinTop;
}

// Values no file gives, to show which fields a read replaced.
inline SettingsValues StaleValues() {
  return {-7, -7, -7, "stale", "stale", -7, -7, -7, -7, -7, -7, -7, -7, -7, -7, -7, -7, -7, -7};
}

// What a file with an empty "Config" group gives.
inline SettingsValues FileDefaults() {
  return {6, 1, 64, "", "", 100, 80, 600, 500, 284, 247, 289, 205, 5, 5, 280, 265, 635, 270};
}

inline std::ostream& operator<<(std::ostream& os, const SettingsValues& v) {
  return os << "ComNr=" << v.ComNr << " AutoDis=" << v.AutoDis << " WinMode=" << v.WinMode
            << " BinPath=\"" << v.BinPath << "\" SpinPath=\"" << v.SpinPath << "\" Win=" << v.WinLeft
            << "," << v.WinTop << "," << v.WinWidth << "," << v.WinHeight << " Hub=" << v.HubLeft
            << "," << v.HubTop << "," << v.HubWidth << "," << v.HubHeight << " Cog=" << v.CogLeft
            << "," << v.CogTop << "," << v.CogWidth << "," << v.CogHeight << " Pin=" << v.PinLeft
            << "," << v.PinTop;
}

}  // namespace owlet::testing
