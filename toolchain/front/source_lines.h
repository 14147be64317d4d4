#pragma once
// A Spin source as lines of tokens, each in the section it belongs to: what
// the assembler reads its CON and DAT from and the Spin compiler its
// methods, VAR and OBJ.

#include <string_view>
#include <vector>

#include "p8x32a/memory.h"
#include "toolchain/front/diagnostic.h"
#include "toolchain/front/token.h"

namespace owlet::front {

enum class Section { Con, Var, Obj, Pub, Pri, Dat };

// More lines of methods than hub RAM holds bytes.
inline constexpr size_t kHubMethodLines = p8x32a::kHubRamBytes;

struct SourceLine {
  int number = 0;
  std::string_view text;
  std::vector<Token> tokens;
  Section section = Section::Con;
  size_t first = 0;  // first token after a section keyword
};

// The PUB and PRI methods of a source, each begun by the line of its
// section keyword.
int MethodCount(const std::vector<SourceLine>& lines);

// Splits single-byte text (see SourceText) into lines. The lines of PUB and
// PRI methods are read as Spin code, the others as constants and assembly.
// A block comment is white space, line ends and all: a statement goes on
// after a comment that ends on a later line, its tokens staying with the
// line it began on. A comment left open is reported in errors.
//
// Each statement of a method compiles to a byte at least, so the reading
// stops (reported in errors) at the first method line past mostMethodLines:
// what follows could not fit in hub RAM, and is not held in memory.
std::vector<SourceLine> ReadSourceLines(std::string_view text, std::vector<Diagnostic>& errors,
                                        size_t mostMethodLines = kHubMethodLines);

}  // namespace owlet::front
