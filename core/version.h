#pragma once
// What a program of OWLET is: its version, the name of the build and the
// licence. Every program's --version tells them, and so does the About panel.

#include <string>
#include <string_view>

namespace owlet {

inline constexpr const char* kVersion = OWLET_VERSION;
inline constexpr const char* kLicence = "GPL-3.0-or-later";

// `git describe` of the sources the build was made from, or "unknown".
const char* BuildName();

// The answer of `program --version`: the program's name, version and build,
// then the licence.
std::string VersionText(std::string_view program);

}  // namespace owlet
