#pragma once
// Whole files as bytes: the programs owlet-sim reads and the dumps and
// images it writes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace owlet::sim::cli {

bool ReadBinaryFile(const std::string& path, std::vector<uint8_t>& bytes);
bool WriteBinaryFile(const std::string& path, const uint8_t* data, size_t size);

}  // namespace owlet::sim::cli
