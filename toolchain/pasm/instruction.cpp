/*
 * Assembles one instruction line into a long. AssembleInstruction aligns the image, binds the
 * label, has ReadOperands fill the two operand fields according to the mnemonic's operand form,
 * lets Effects adjust the zcri bits and emits the encoded result. The helpers report problems
 * through the Assembler and return false, which stops the reading of the line but not the
 * emitting.
 */
#include <string>

#include "toolchain/pasm/assembler.h"
#include "p8x32a/instruction.h"
#include "p8x32a/instruction_set.h"

namespace owlet::pasm {
namespace {


// Shown signed, so $FFFFFFFF reads as -1, the way it was probably written.
std::string RangeError(const char* what, uint32_t v) {
  return std::string(what) + " must be 0..511, not " + std::to_string(Signed(v));
}

// One operand field; a literal only where allowImmediate.
bool Operand(Assembler& a, Cursor& cur, bool allowImmediate, bool& immediate, uint32_t& field) {
  immediate = cur.PeekOp("#");
  if (immediate) {
    cur.Take();
    if (!allowImmediate) {
      a.Error("the destination cannot be a literal");
      return false;
    }
  }
  if (cur.AtEnd() || cur.PeekOp(",")) {
    a.Error("missing operand");
    return false;
  }
  EvalResult r;
  if (!EvaluateDat(a, cur, false, r)) return false;
  field = r.value.bits;
  // The compare is unsigned, so negative values are refused here too.
  if (field > 511) {
    a.Error(RangeError(immediate ? "literal" : "register address", field));
    return false;
  }
  return true;
}

bool Comma(Assembler& a, Cursor& cur) {
  if (cur.PeekOp(",")) {
    cur.Take();
    return true;
  }
  a.Error(cur.AtEnd() ? "missing operand" : "expected ',' between the operands");
  return false;
}

// call #label jumps to label and stores the return address into label_ret.
bool CallOperands(Assembler& a, Cursor& cur, uint32_t& d, uint32_t& s) {
  // Peeked before Operand moves the cursor, because the label's name is needed again for its _ret
  // partner.
  const Token* target = cur.Peek(1);
  if (!cur.PeekOp("#") || !target || (target->kind != Tok::Name && target->kind != Tok::Local)) {
    a.Error("call needs '#label'");
    return false;
  }
  bool immediate = false;
  if (!Operand(a, cur, true, immediate, s)) return false;
  std::string key = target->kind == Tok::Local ? LocalKey(a, target->text) : Upper(target->text);
  std::string shown = std::string(target->text) + "_ret";
  Value ret;
  std::string error;
  // For call #go, s holds the address of go and d that of GO_RET. Just Failed is refused; a value
  // that is not final yet is used as it stands.
  if (FindDatSymbol(a, key + "_RET", shown, false, ret, error) == Lookup::Failed) {
    a.Error(error);
    return false;
  }
  d = ret.bits;
  if (d > 511) {
    a.Error(RangeError("register address", d));
    return false;
  }
  return true;
}

// Effects apply from left to right, so the later of WR and NR wins. The comma between them is
// optional, but one at the end of the line is an error.
void Effects(Assembler& a, Cursor& cur, uint32_t& zcri) {
  while (!cur.AtEnd()) {
    const Token& t = cur.Take();
    std::string u = t.kind == Tok::Name ? Upper(t.text) : std::string();
    if (u == "WZ") zcri |= p8x32a::kEffectZ;
    else if (u == "WC") zcri |= p8x32a::kEffectC;
    else if (u == "WR") zcri |= p8x32a::kEffectR;
    else if (u == "NR") zcri &= ~uint32_t{p8x32a::kEffectR};
    else {
      a.Error(t.kind == Tok::Invalid ? std::string(t.error)
              : t.kind == Tok::Name  ? "unknown effect '" + std::string(t.text) + "'"
                                     : "unexpected '" + std::string(t.text) + "'");
      return;
    }
    if (cur.PeekOp(",")) {
      cur.Take();
      if (cur.AtEnd()) a.Error("missing effect after ','");
    }
  }
}

bool ReadOperands(Assembler& a, Cursor& cur, const p8x32a::Mnemonic& m, uint32_t& zcri, uint32_t& d, uint32_t& s) {
  bool immediate = false;
  switch (m.operands) {
    case p8x32a::Operands::DestSource:
      if (!Operand(a, cur, false, immediate, d) || !Comma(a, cur)) return false;
      // Overwrites immediate, so the flag tested at the end speaks of the source.
      if (!Operand(a, cur, true, immediate, s)) return false;
      break;
    case p8x32a::Operands::Dest:
      if (!Operand(a, cur, false, immediate, d)) return false;
      // With no source written, the mnemonic supplies the field.
      s = m.source;
      break;
    case p8x32a::Operands::Source:
      if (!Operand(a, cur, true, immediate, s)) return false;
      break;
    case p8x32a::Operands::Call:
      // Returns before the literal bit is set below, so for a call that bit has to come with
      // m.zcri.
      return CallOperands(a, cur, d, s);
    case p8x32a::Operands::None:
      break;
  }
  if (immediate) zcri |= p8x32a::kEffectI;
  return true;
}

}  // namespace

void AssembleInstruction(Assembler& a, Cursor& cur, const p8x32a::Mnemonic& m, uint32_t cond) {
  Align(a, 4);
  BindLabel(a, 4);
  uint32_t zcri = m.zcri, d = 0, s = 0;
  if (ReadOperands(a, cur, m, zcri, d, s)) Effects(a, cur, zcri);
  // Emitted even after an error, so the line keeps its four bytes and the addresses after it do
  // not shift.
  Emit(a, p8x32a::EncodeInstruction(m, zcri, cond, d, s), 4);
}

}  // namespace owlet::pasm
