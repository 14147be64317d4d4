#pragma once
// An object's OBJ block as declarations, and what they put before its DAT:
// the header long, a long per PUB and PRI method and a long per instance of
// a child object.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolchain/front/diagnostic.h"
#include "toolchain/front/expression.h"
#include "toolchain/front/source_lines.h"
#include "toolchain/pasm/pasm.h"

namespace owlet::spin {

// The object's header counts its methods and its object instances in a
// byte each.
inline constexpr int kMostTableEntries = 255;

// name : "file", or name[count] : "file".
struct ObjectDeclaration {
  const front::Token* name = nullptr;
  const front::SourceLine* line = nullptr;
  size_t countAt = 0;  // the count's first token, 0 for one instance
  std::string file;    // as written
};

// Every declaration of the OBJ blocks, one or more to a line; the lines
// that are none are reported in errors (without a file name).
std::vector<ObjectDeclaration> ReadObjectDeclarations(const std::vector<front::SourceLine>& lines,
                                                      std::vector<front::Diagnostic>& errors);

// How many instances a declaration holds: its count by constant (and the
// children's constants by objects), 1..255; else empty with the reason in
// why.
std::optional<int> InstancesOf(const ObjectDeclaration& declaration, const front::NameLookup& constant,
                               const front::ObjectConstantLookup& objects, std::string& why);

// The bytes before the DAT of an object of methods and instances.
int64_t ObjectHeaderBytes(int methods, int instances);

// The assembler's place for the DAT of a source read alone, its OBJ
// children not compiled: their constants are unknown, so a count that
// needs one leaves the place unknown.
pasm::ObjectHeaderBytes StandaloneHeader(const std::vector<front::SourceLine>& lines);

}  // namespace owlet::spin
