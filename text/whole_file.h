#pragma once
// Reading and writing a file whole.
//
// Every input of the programs (sources, "OWLET.ini", images) is read so: no
// read throws, a folder or a file that opens but cannot be read is
// unreadable, and an input without end (/dev/zero, a device) stops at a size
// no real file of these kinds reaches.
//
// The files the debugger keeps ("OWLET.ini", "asmsource.spin") are replaced
// so that a write that fails half-way (a full disk) leaves the old file whole.

#include <cstddef>
#include <string>
#include <string_view>

namespace owlet {

enum class FileRead { Ok, Unreadable, TooLarge };

inline constexpr size_t kMaxInputBytes = size_t{64} << 20;

// The whole file at path into bytes (empty unless Ok).
FileRead ReadWholeFile(const std::string& path, std::string& bytes, size_t limit = kMaxInputBytes);

// Makes text the whole content of the file the path leads to, through its
// symbolic links, as ReplacingFile does: true when the text landed whole,
// and otherwise the old file is as it was. Nothing is written to anything
// but a plain file.
bool ReplaceWholeFile(const std::string& path, std::string_view text);

}  // namespace owlet
