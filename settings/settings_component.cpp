/*
 * Forwards both calls, with the held context, to free functions.
 */
#include "settings/settings_component.h"

#include "settings/settings_file.h"

namespace owlet {

// Unqualified, the name would find only this member.
void SettingsComponent::ReadSettings(const std::string& path) { owlet::ReadSettings(cx_, path); }

void SettingsComponent::SaveSettings(const std::string& path) { WriteSettings(cx_, path); }

}  // namespace owlet
