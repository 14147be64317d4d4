#pragma once
// The Spin compiler of the virtual Propeller: a top object and its child
// objects become the program image a Spin compiler writes (a .binary: the
// header, the objects, the checksum), byte for byte as the reference
// compiler lays it out. What it cannot compile exactly is refused as
// "file:line: message", never compiled some other way.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolchain/front/diagnostic.h"

namespace owlet::spin {

// A source file as the compiler gets it.
struct SourceFile {
  std::string key;    // what tells two files apart (their path)
  std::string shown;  // the name in messages ("FullDuplexSerial.spin")
  std::string bytes;  // the file as it is (UTF-16 and UTF-8 with a mark are read too)
};

// Finds the object an OBJ line names ("FullDuplexSerial", ".spin" added
// when missing), from the object that names it (its key). Returns false
// with a message for the user in error when there is none.
using ObjectFinder =
    std::function<bool(const std::string& name, const std::string& fromKey, SourceFile& file, std::string& error)>;

// Finds the file a DAT "file" directive names (as written, no extension
// added), from the object that names it (its key): its bytes, or false with
// a message for the user in error.
using DataFileFinder = std::function<bool(const std::string& name, const std::string& fromKey, std::string& bytes,
                                          std::string& error)>;

struct Compiled {
  std::vector<uint8_t> binary;  // the .binary image, sealed with its checksum
  std::vector<front::Diagnostic> errors;
  bool ok() const { return errors.empty(); }
};

// Compiles the top object and every object it names; without dataFiles a
// DAT's "file" directive is refused.
Compiled CompileProgram(const SourceFile& top, const ObjectFinder& find, const DataFileFinder& dataFiles = {});

// Whether a source holds Spin methods (a PUB or PRI block): a program to
// compile rather than a DAT block alone.
bool HasMethods(std::string_view fileBytes);

}  // namespace owlet::spin
