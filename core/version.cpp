/*
 * Builds the version and licence text from compile-time constants and the caller's program name.
 */
#include "core/version.h"

#include "owlet_build_name.h"

namespace owlet {

const char* BuildName() { return OWLET_BUILD_NAME; }

std::string VersionText(std::string_view program) {
  std::string text(program);
  text += ' ';
  text += kVersion;
  text += " (build ";
  text += BuildName();
  // The newline ends the version line, so program "x" gives "x", version and build first, then the
  // licence.
  text += ")\nLicence ";
  text += kLicence;
  text +=
      ": the GNU General Public License, version 3 or any later version.\n"
      "This is free software: you may change and share it. There is NO WARRANTY.\n";
  return text;
}

}  // namespace owlet
