// What comes before the DAT in a compiled object: one long of header (the
// object's length and its counts of methods and objects), one long per
// PUB/PRI method and one per OBJ instance. "@label" is counted from the
// object's start, so it needs their number; the children's own code comes
// after the DAT and moves nothing in it.

#include "toolchain/pasm/assembler.h"

namespace owlet::pasm {
namespace {

// The instances one OBJ line declares ("uart : "serial"", "pwm[4] : "pwm""),
// or -1 when their number needs what this file does not hold.
int64_t InstancesOn(Assembler& a, const SourceLine& line) {
  Cursor cur{line.tokens};
  cur.pos = line.first;
  int64_t count = 0;
  while (!cur.AtEnd()) {
    if (cur.Take().kind != Tok::Name) return -1;
    int64_t instances = 1;
    if (cur.PeekOp("[")) {
      cur.Take();
      EvalContext context;
      context.find = [&a](const Token& t, Value& v, std::string& error) {
        return FindConstant(a, t, true, v, error);
      };
      context.objectConstant = a.objects;
      EvalResult r = Evaluate(cur, context);
      if (!r.ok || !cur.PeekOp("]")) return -1;
      cur.Take();
      instances = Signed(r.value.bits);
    }
    const Token* file = cur.Peek(1);
    if (!cur.PeekOp(":") || !file || file->kind != Tok::String || instances < 0) return -1;
    cur.pos += 2;
    count += instances;
    if (cur.PeekOp(",")) cur.Take();
  }
  return count;
}

}  // namespace

void PlaceObjectHeader(Assembler& a) {
  int64_t longs = 1;
  for (const SourceLine& line : a.lines) {
    bool method = line.section == Section::Pub || line.section == Section::Pri;
    if (method && line.first == 1) ++longs;  // the line of PUB or PRI starts a method
    if (line.section != Section::Obj || line.first >= line.tokens.size()) continue;
    a.program.hasChildObjects = true;
    int64_t instances = InstancesOn(a, line);
    if (instances >= 0) longs += instances;
    else if (a.unknownObjectCountLine == 0) a.unknownObjectCountLine = line.number;
  }
  a.datStart = a.unknownObjectCountLine > 0 ? -1 : 4 * longs;
}

}  // namespace owlet::pasm
