#pragma once
// The program the kernel stand-in runs in its cog: the DAT image of a Spin
// source, or a raw DAT image read as it is.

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

// Assembles a Spin source; on errors returns false with the assembler's
// "file:line: message" lines in error.
bool AssembleSource(const std::string& path, LoadedProgram& program, std::string& error);

// Reads a raw DAT image: its code starts at offset 0.
bool LoadRawImage(const std::string& path, LoadedProgram& program, std::string& error);

}  // namespace owlet::sim::cli
