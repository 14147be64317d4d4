/*
 * Joins the register names into one text, name n starting at character 4n.
 */
#include "core/debug_state.h"

namespace owlet {

std::string RegisterNameText() {
  std::string text;
  for (std::string_view name : p8x32a::kRegisterNames) {
    text += name;
    text.resize(text.size() + 4 - name.size(), ' ');
  }
  return text;
}

}  // namespace owlet
