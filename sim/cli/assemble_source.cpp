/*
 * Turns a source file into either a loadable program or a listing. Both paths share AssembleFile,
 * which reads and assembles, and they write their results only after it succeeds, so a failure
 * changes nothing but the error text.
 */
#include "sim/cli/assemble_source.h"

#include <filesystem>
#include <string_view>

#include "sim/cli/binary_file.h"
#include "sim/pasm/pasm.h"

namespace owlet::sim::cli {

bool AssembleFile(const std::string& path, pasm::Program& assembled, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadBinaryFile(path, bytes, error)) {
    // Read errors get the program's name in front, while assembler errors keep their file and line
    // form.
    error = "owlet-sim: " + error;
    return false;
  }
  assembled = pasm::Assemble(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!assembled.ok()) {
    // Only the last path component is used, so dir/a.spin is reported as a.spin.
    error = pasm::FormatErrors(assembled, std::filesystem::path(path).filename().string());
    return false;
  }
  return true;
}

bool AssembleSource(const std::string& path, LoadedProgram& program, std::string& error) {
  pasm::Program assembled;
  if (!AssembleFile(path, assembled, error)) return false;
  program.image = assembled.image;
  program.firstOrgOffset = assembled.firstOrgOffset;
  program.clockHz = assembled.clockHz;
  program.hasChildObjects = assembled.hasChildObjects;
  return true;
}

bool ListSource(const std::string& path, std::string& listing, bool& hasChildObjects, std::string& error) {
  pasm::Program assembled;
  if (!AssembleFile(path, assembled, error)) return false;
  listing = pasm::FormatListing(assembled);
  hasChildObjects = assembled.hasChildObjects;
  return true;
}

// The text ends in a newline and can be printed as it is.
std::string ChildObjectsNote(const std::string& path) {
  return "owlet-sim: " + std::filesystem::path(path).filename().string() +
         ": the code of its OBJ children is not included, only its own DAT\n";
}

}  // namespace owlet::sim::cli
