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

// Makes the bytes the whole of the file at path (ReplacingFile: a file that
// was there stays as it was unless all of them land; a device such as
// /dev/stdout is written through). False with "cannot write PATH: reason"
// in error.
bool WriteBinaryFile(const std::string& path, const uint8_t* data, size_t size, std::string& error);

}  // namespace owlet::build
