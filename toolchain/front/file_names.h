#pragma once
// The names of files a source gives (OBJ children, DAT's "file"): a name
// alone, found in the source's own folder or a library's; no folder in it
// and no character a Windows file name cannot hold, as the reference
// compiler has it.

#include <optional>
#include <string_view>

namespace owlet::front {

// The first character such a name may not hold, if any.
std::optional<char> ForbiddenFileNameCharacter(std::string_view name);

}  // namespace owlet::front
