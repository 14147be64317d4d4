#pragma once
// The settings file as the program wires it.

#include "core/context.h"

namespace owlet {

class SettingsComponent : public SettingsFile {
public:
  // cx may still be under construction; it is used from the first call on.
  explicit SettingsComponent(Context& cx) : cx_(cx) {}

  void ReadSettings(const std::string& path) override;
  void SaveSettings(const std::string& path) override;

private:
  Context& cx_;
};

}  // namespace owlet
