#pragma once
// Reading an input file whole, as the programs read every one of theirs:
// sources, "OWLET.ini", images. No read throws, a folder or a file that opens
// but cannot be read is unreadable, and an input without end (/dev/zero, a
// device) stops at a size no real file of these kinds reaches.

#include <cstddef>
#include <string>

namespace owlet {

enum class FileRead { Ok, Unreadable, TooLarge };

inline constexpr size_t kMaxInputBytes = size_t{64} << 20;

// The whole file at path into bytes (empty unless Ok).
FileRead ReadWholeFile(const std::string& path, std::string& bytes, size_t limit = kMaxInputBytes);

}  // namespace owlet
