#include "sim/cli/program_source.h"

#include "sim/cli/binary_file.h"

namespace owlet::sim::cli {

bool LoadRawImage(const std::string& path, LoadedProgram& program, std::string& error) {
  if (!ReadBinaryFile(path, program.image, error)) {
    error = "owlet-sim: " + error;
    return false;
  }
  program.firstOrgOffset = 0;
  program.clockHz = 0;
  return true;
}

}  // namespace owlet::sim::cli
