#pragma once
// The names an object's methods see: its CON constants and DAT labels (from
// the assembler), its VAR, its methods and its child objects, and what each
// child shows of itself to its parent.

#include <cstdint>
#include <map>
#include <string>

#include "toolchain/pasm/pasm.h"

namespace owlet::spin {

struct PublicMethod {
  int index = 0;  // in the object's method table (1 is the first PUB)
  int parameters = 0;
};

// What a parent sees of a child: its PUB methods and its constants.
struct ObjectInterface {
  std::map<std::string, PublicMethod> methods;      // by upper-case name
  std::map<std::string, front::Value> constants;     // by upper-case name
};

struct VarSymbol {
  uint32_t offset = 0;  // from vbase
  int size = 4;
};

struct MethodSymbol {
  int index = 0;
  int parameters = 0;
};

struct ChildSymbol {
  int tableIndex = 0;  // the first instance's entry in the object's table
  int count = 1;       // instances: obj[count]
  const ObjectInterface* face = nullptr;
};

struct ObjectSymbols {
  const pasm::Program* program = nullptr;  // CON constants and DAT labels: program->names
  uint32_t datStart = 0;                   // the DAT block's offset in the object
  std::map<std::string, VarSymbol> vars;
  std::map<std::string, MethodSymbol> methods;
  std::map<std::string, ChildSymbol> children;
};

}  // namespace owlet::spin
