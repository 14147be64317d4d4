#pragma once
// The objects of a program as they lie in its image, after the top object:
// each distinct object once, its object table pointing at its children.

#include <cstdint>
#include <vector>

#include "toolchain/spin/object_compiler.h"

namespace owlet::spin {

// The objects' bytes from the top object on, linked: each table entry holds
// its child's offset from the object (modulo 64 KB, as the interpreter adds
// it) and the offset of the child's variables in the parent's.
std::vector<uint8_t> LinkObjects(const CompiledObject& top);

}  // namespace owlet::spin
