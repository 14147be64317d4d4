#pragma once
// The bytecode of a method. Branches and addresses take one byte or two by
// how far they reach, and what they reach is placed by the code before
// it, so a method is generated in passes: each pass takes the places the
// pass before found and records its own, until nothing moves. Like the
// reference compiler, the first pass takes two bytes for whatever lies
// ahead, and the later ones shrink them.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolchain/spin/ast.h"

namespace owlet::spin {

// What a pass found, for the next one.
struct MethodLayout {
  std::vector<int> labels;           // each label's place in the method, -1 before it is placed
  std::vector<bool> shortOffsets;    // each branch: it took one byte (it keeps it)
  std::vector<bool> shortAddresses;  // each address of a case's or lookup's end: one byte (it keeps it)
  int codeBytes = 0;                 // where the method's strings begin
  bool operator==(const MethodLayout&) const = default;
};

// A method the interpreter cannot run as written (its branches reach too
// far, it does not fit its object).
struct CodeError : std::runtime_error {
  CodeError(int l, const std::string& message) : std::runtime_error(message), line(l) {}
  int line;
};

// The method's bytecode and, after it, its strings, each with a zero.
// start: the method's offset in its object, as the pass before placed it.
std::vector<uint8_t> GenerateMethod(const Method& method, uint32_t start, const MethodLayout& before,
                                    MethodLayout& now);

// A constant as the compiler writes it: the shortest form, a mask before
// one to four bytes.
void EncodeConstant(std::vector<uint8_t>& out, uint32_t value);
// A constant as its one to four bytes, high first, after 38..3B.
void EncodeConstantBytes(std::vector<uint8_t>& out, uint32_t value);

}  // namespace owlet::spin
