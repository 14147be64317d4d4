/*
 * Fills DebugState from the Config group of a settings file. The text is read whole and parsed
 * once, then two tables, one for texts and one for numbers, pair each key with the member it sets.
 * The state is first touched after the read has succeeded, so a failed read leaves every field
 * alone.
 */
#include <string_view>

#include "text/whole_file.h"
#include "settings/ini_text.h"
#include "settings/settings_file.h"

namespace owlet {
namespace {

// WriteSettings builds its text from scratch, so a new row needs a matching Add there, or the next
// save drops the key.
struct NumberKey {
  const char* key;
  int32_t DebugState::*field;
  int32_t fallback;  // used when the file has no such key
};

struct TextKey {
  const char* key;
  std::string DebugState::*field;
};

// The texts' fallback is the empty text.
constexpr TextKey kTextKeys[] = {
    {"BinPath", &DebugState::BinPath},
    {"SpinPath", &DebugState::SpinPath},
};
constexpr NumberKey kNumberKeys[] = {
    {"ComNr", &DebugState::ComNr, 6},         {"AutoDis", &DebugState::AutoDis, 1},
    {"WinLeft", &DebugState::WinLeft, 100},   {"WinTop", &DebugState::WinTop, 80},
    {"WinWidth", &DebugState::WinWidth, 600}, {"WinHeight", &DebugState::WinHeight, 500},
    {"HubLeft", &DebugState::HubLeft, 284},   {"HubTop", &DebugState::HubTop, 247},
    {"HubWidth", &DebugState::HubWidth, 289}, {"HubHeight", &DebugState::HubHeight, 205},
    {"CogLeft", &DebugState::CogLeft, 5},     {"CogTop", &DebugState::CogTop, 5},
    {"CogWidth", &DebugState::CogWidth, 280}, {"CogHeight", &DebugState::CogHeight, 265},
    {"PinLeft", &DebugState::PinLeft, 635},   {"PinTop", &DebugState::PinTop, 270},
    {"TermLeft", &DebugState::TermLeft, 228}, {"TermTop", &DebugState::TermTop, 480},
    {"TermWidth", &DebugState::TermWidth, 480}, {"TermHeight", &DebugState::TermHeight, 200},
    {"WinMode", &DebugState::WinMode, 64},
};

}  // namespace

void ReadSettings(Context& cx, const std::string& path) {
  // A file that cannot be read (a folder of that name, an input without end)
  // counts as missing.
  std::string text;
  if (ReadWholeFile(path, text) != FileRead::Ok) return;
  const ConfigGroup config = ReadConfigGroup(text);

  DebugState& st = cx.st;
  auto number = [&](const NumberKey& k) {
    // The fallback covers an absent key only: "WinWidth=" with nothing after it gives 0, not 600.
    const std::string* value = FindValue(config.entries, k.key);
    st.*k.field = value ? IniNumber(*value) : k.fallback;
  };
  // Texts need the whole group, not just its entries: its utf8 flag tells that they have to be
  // converted.
  auto textValue = [&](const TextKey& k) { st.*k.field = ConfigText(config, k.key).value_or(std::string()); };
  for (const TextKey& k : kTextKeys) textValue(k);
  for (const NumberKey& k : kNumberKeys) number(k);
}

}  // namespace owlet
