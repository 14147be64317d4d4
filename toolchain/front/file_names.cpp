/*
 * Looks for the first character of a name that a file name may not hold; an empty name passes.
 */
#include "toolchain/front/file_names.h"

namespace owlet::front {

std::optional<char> ForbiddenFileNameCharacter(std::string_view name) {
  constexpr std::string_view kForbidden = "\\/:*?\"<>|";
  // The unsigned cast keeps bytes from $80 up from counting as control characters.
  for (char c : name)
    if (kForbidden.find(c) != std::string_view::npos || static_cast<unsigned char>(c) < ' ') return c;
  return std::nullopt;
}

}  // namespace owlet::front
