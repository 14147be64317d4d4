#pragma once
// One object of a program: its own part as the compiler lays it out (the
// header long, the method table, the object table, DAT, the methods'
// bytecode and strings) and what its parent and the image need of it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolchain/pasm/pasm.h"
#include "toolchain/spin/object_symbols.h"
#include "toolchain/spin/spin.h"

namespace owlet::spin {

struct CompiledObject {
  std::string key;
  std::string shown;
  ObjectInterface face;
  pasm::Program program;      // its CON and DAT, as the assembler made them
  std::vector<uint8_t> own;   // the object up to its children; their table entries still zero
  uint32_t objectTable = 0;   // where the object table begins in own
  uint32_t varBytes = 0;      // its own VAR, in whole longs
  uint32_t totalVarBytes = 0; // its VAR and all its instances', at most hub RAM
  std::vector<const CompiledObject*> instances;  // the object table's entries, in order
  // The first PUB method, where a top object starts.
  bool hasPub = false;
  uint32_t firstStart = 0;
  uint32_t firstFrameBytes = 0;  // RESULT, parameters and locals
};

// A word of an object's tables, little-endian as hub RAM holds it.
inline void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// The child object an OBJ line names by its file: compiled (once for every
// line that names the same file), or null when it could not be (its
// errors are reported).
using ChildCompiler = std::function<const CompiledObject*(const std::string& file, int line)>;

// Compiles one object's source; its errors go to errors.
void CompileObject(const SourceFile& file, const ChildCompiler& children, const DataFileFinder& dataFiles,
                   CompiledObject& object, std::vector<front::Diagnostic>& errors);

}  // namespace owlet::spin
