#pragma once
// A Spin source through the assembler alone: its DAT image, or the
// assembler's listing.

#include <string>
#include <string_view>
#include <vector>

#include "toolchain/pasm/pasm.h"

namespace owlet::build {

// The source's bytes assembled as the Spin compiler places its DAT in its
// object (without the OBJ children, which are not compiled), with DAT
// "file" directives read beside path (their paths go to dataFiles, when
// given). objects gives the children's constants where the caller knows
// them.
pasm::Program AssembleInItsObject(std::string_view bytes, const std::string& path,
                                  const front::ObjectConstantLookup& objects = {},
                                  std::vector<std::string>* dataFiles = nullptr);

// Reads and assembles a file; on errors returns false with the assembler's
// "file:line: message" lines in error (a file that cannot be read is named
// after the program, tool).
bool AssembleFile(std::string_view tool, const std::string& path, pasm::Program& assembled, std::string& error,
                  std::vector<std::string>* dataFiles = nullptr);

// The assembler's listing of a source, or false with its errors.
bool ListSource(std::string_view tool, const std::string& path, std::string& listing, bool& hasChildObjects,
                std::string& error);

// What the DAT image and the listing of a source with OBJ children say once
// on standard error: they hold its own DAT only.
std::string ChildObjectsNote(std::string_view tool, const std::string& path);

}  // namespace owlet::build
