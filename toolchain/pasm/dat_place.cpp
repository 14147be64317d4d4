// Where the DAT lies in its compiled object. The Spin compiler, which lays
// out the object, says so; without it an object holds a header long and a
// long per PUB or PRI method before its DAT, and one that names OBJ
// children has tables of theirs too, which the assembler does not count.

#include "toolchain/pasm/assembler.h"

namespace owlet::pasm {

void PlaceDat(Assembler& a, const ObjectHeaderBytes& header) {
  for (const SourceLine& line : a.lines)
    if (line.section == Section::Obj && line.first < line.tokens.size()) a.program.hasChildObjects = true;
  if (header) {
    const front::NameLookup constant = [&a](const Token& t, Value& v, std::string& error) {
      return FindConstant(a, t, true, v, error);
    };
    a.datStart = header(constant, a.datUnknown).value_or(-1);
  } else if (a.program.hasChildObjects) {
    a.datStart = -1;
    a.datUnknown = "needs the tables of the OBJ children before the DAT, which only the Spin compiler lays out";
  } else {
    a.datStart = p8x32a::kLongBytes * (int64_t{1} + front::MethodCount(a.lines));
  }
}

}  // namespace owlet::pasm
