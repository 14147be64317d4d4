/*
 * Fills a LoadedProgram from the assembler's result for a Spin source, or from a file's bytes
 * taken unchanged.
 */
#include "sim/cli/program_source.h"

#include "toolchain/build/assemble_file.h"
#include "toolchain/build/binary_file.h"

namespace owlet::sim::cli {

bool AssembleSource(const std::string& path, LoadedProgram& program, std::string& error) {
  pasm::Program assembled;
  if (!build::AssembleFile("owlet-sim", path, assembled, error)) return false;
  program.image = assembled.image;
  program.firstOrgOffset = assembled.firstOrgOffset;
  program.clockHz = assembled.clockHz;
  program.hasChildObjects = assembled.hasChildObjects;
  return true;
}

bool LoadRawImage(const std::string& path, LoadedProgram& program, std::string& error) {
  // The reader's message gets the program's prefix here, while AssembleFile is handed the name
  // itself.
  if (!build::ReadBinaryFile(path, program.image, error)) {
    error = "owlet-sim: " + error;
    return false;
  }
  // Raw bytes state no clock rate, and 0 selects the default.
  program.firstOrgOffset = 0;
  program.clockHz = 0;
  return true;
}

}  // namespace owlet::sim::cli
