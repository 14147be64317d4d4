#pragma once
// A Spin source through the assembler: the stand-in's program, or the
// assembler's listing.

#include <string>

#include "sim/cli/program_source.h"
#include "sim/pasm/pasm.h"

namespace owlet::sim::cli {

// Reads and assembles a file; on errors returns false with the assembler's
// lines in error, named by the file's own name.
bool AssembleFile(const std::string& path, pasm::Program& assembled, std::string& error);

// Assembles a Spin source; on errors returns false with the assembler's
// "file:line: message" lines in error.
bool AssembleSource(const std::string& path, LoadedProgram& program, std::string& error);

// The assembler's listing of a source, or false with its errors.
bool ListSource(const std::string& path, std::string& listing, bool& hasChildObjects, std::string& error);

// What --assemble-only and --list say once on standard error for a source
// with OBJ children: the image and the listing hold its own DAT only.
std::string ChildObjectsNote(const std::string& path);

}  // namespace owlet::sim::cli
