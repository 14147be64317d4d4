#pragma once
// An output must not be one of the files it is made from: written, it would
// replace the source it was read from, also through a symbolic or a hard
// link to it. Every writer of the tools asks before it writes.

#include <string>
#include <string_view>
#include <vector>

namespace owlet::build {

// The refusal ("TOOL: OUT is the same file as IN; choose another output")
// when output is the same file as one of inputs (the same device and inode,
// after following links); "" when it is none of them, or does not exist.
std::string OutputOverInput(std::string_view tool, const std::string& output, const std::vector<std::string>& inputs);

}  // namespace owlet::build
