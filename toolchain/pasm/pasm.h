#pragma once
// The assembler of the virtual Propeller: assembles the CON and DAT sections
// of a Spin source into the DAT image a Spin compiler makes, byte for byte.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolchain/front/diagnostic.h"
#include "toolchain/front/expression.h"
#include "toolchain/front/source_lines.h"
#include "toolchain/front/value.h"

namespace owlet::pasm {

// What one source line of a DAT block became.
struct ListedLine {
  int line = 0;            // 1-based source line
  std::string text;        // the line as written
  int cogAddress = -1;     // cog address (long units) of the line, -1 when it has none
  uint32_t hubOffset = 0;  // offset in the DAT image of the line's first byte
  std::vector<uint8_t> bytes;  // what the line emits (instructions as 4 little-endian bytes)
};

// A name of the file's CON or DAT as the Spin code of the object sees it.
struct DefinedName {
  bool label = false;      // a DAT label; else a CON constant
  front::Value value;      // a constant's value
  uint32_t hubOffset = 0;  // a label's offset in the DAT image
  int size = 4;            // a label's data size in bytes: 1, 2 or 4
  int line = 0;
};

struct Program {
  std::vector<uint8_t> image;        // every DAT block, in source order
  std::vector<front::Diagnostic> errors;  // every error of the file, in line order (no file names)
  std::vector<ListedLine> lines;     // the lines of the DAT blocks
  uint32_t firstOrgOffset = 0;       // image offset of the code after the first org
  int64_t clockHz = 0;               // from _clkmode/_xinfreq or _clkfreq; 0 when not given
  int64_t clockMode = -1;            // _clkmode as given (XTAL1 + PLL16X, ...); -1 when not given
  bool hasChildObjects = false;      // OBJ names children, whose code is not assembled
  // The CON constants and DAT labels by upper-case name (no :local labels,
  // none made of another object's constant that objects could not give).
  std::map<std::string, DefinedName> names;
  bool ok() const { return errors.empty(); }
};

// Reads the file a DAT "file" directive names, as written (no extension
// added): its bytes, or false with a message for the user in error.
using DataFileReader = std::function<bool(const std::string& name, std::string& bytes, std::string& error)>;

// Where the DAT lies in its compiled object, which "@label" counts from:
// the Spin compiler knows what comes before it (the object's header and
// tables), given the file's CON constants. Empty with the reason in why
// when it cannot be known.
using ObjectHeaderBytes =
    std::function<std::optional<int64_t>(const front::NameLookup& constant, std::string& why)>;

struct AssembleOptions {
  // "name#CONSTANT" takes the constant of the child object; without, CON
  // may name one (the value is then unknown, and DAT may not use it).
  front::ObjectConstantLookup objects;
  DataFileReader files;  // without, "file" is refused
  // Without, the DAT follows a header long and one long per method; a
  // source that names OBJ children then has no "@label".
  ObjectHeaderBytes header;
};

// Assembles a source file's bytes: UTF-16 or UTF-8 after a byte-order mark,
// single-byte text otherwise. Never throws, never crashes: whatever it cannot
// assemble is reported in errors.
Program Assemble(std::string_view file, const AssembleOptions& options = {});

// The same of a source already read into lines (front::ReadSourceLines),
// with the errors found reading them; the lines' text must outlive the call.
Program Assemble(const std::vector<front::SourceLine>& lines, std::vector<front::Diagnostic> readErrors,
                 const AssembleOptions& options);

// The errors as "file:line: message" lines.
std::string FormatErrors(const Program& program, std::string_view fileName);

// The listing printed by "owlet-sim --list": each DAT line with its cog
// address (three hex digits, empty where it has none), its hub offset and the
// longs or bytes it emits.
std::string FormatListing(const Program& program);

}  // namespace owlet::pasm
