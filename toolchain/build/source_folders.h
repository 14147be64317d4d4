#pragma once
// Where the files a source names are found (OBJ children, DAT's "file"):
// beside the file that names them, then in the library folders.

#include <string>
#include <vector>

#include "toolchain/spin/spin.h"

namespace owlet::build {

// A source file read whole, keyed by its canonical path.
bool ReadSource(const std::string& path, spin::SourceFile& file, std::string& error);

spin::ObjectFinder ObjectFinderIn(const std::vector<std::string>& libraries);
// found, when given, gets the path of each file the finder reads: an output
// must be none of them.
spin::DataFileFinder DataFileFinderIn(const std::vector<std::string>& libraries,
                                      std::vector<std::string>* found = nullptr);

}  // namespace owlet::build
