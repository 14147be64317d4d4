#pragma once
// Where the simulated program comes from: a Spin source through the
// assembler, or a raw DAT image.

#include <cstdint>
#include <string>
#include <vector>

namespace owlet::sim::cli {

struct LoadedProgram {
  std::vector<uint8_t> image;
  uint32_t firstOrgOffset = 0;
  int64_t clockHz = 0;  // 0: the default clock
  bool hasChildObjects = false;  // the source names OBJ children, which are not assembled
};

bool ReadBinaryFile(const std::string& path, std::vector<uint8_t>& bytes);
bool WriteBinaryFile(const std::string& path, const uint8_t* data, size_t size);

// Reads a raw DAT image: its code starts at offset 0.
bool LoadImage(const std::string& path, LoadedProgram& program, std::string& error);

// Assembles a Spin source; on errors returns false with the assembler's
// "file:line: message" lines in error.
bool AssembleSource(const std::string& path, LoadedProgram& program, std::string& error);

// The assembler's listing of a source, or false with its errors.
bool ListSource(const std::string& path, std::string& listing, bool& hasChildObjects, std::string& error);

// What --assemble-only and --list say once on standard error for a source
// with OBJ children: the image and the listing hold its own DAT only.
std::string ChildObjectsNote(const std::string& path);

}  // namespace owlet::sim::cli
