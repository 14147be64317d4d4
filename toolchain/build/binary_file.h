#pragma once
// Whole files as bytes: the sources and images the tools read, and the
// images and dumps they write.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace owlet::build {

// False with the reason in error ("cannot read …") when the file cannot be
// read or is larger than any input can be.
bool ReadBinaryFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

bool WriteBinaryFile(const std::string& path, const uint8_t* data, size_t size);

}  // namespace owlet::build
