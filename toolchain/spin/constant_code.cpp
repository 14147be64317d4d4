// The shortest bytecode for a constant. The mask form is 2 shifted left by
// 0..31, less one when bit 5 of its byte is set, inverted when bit 6 is:
// it gives powers of two and runs of ones in two bytes; the compiler tries
// its 128 bytes in order and takes the first that fits. Then $FFFF_xxxx
// (the complement in at most two bytes) as the complement and a not.

#include "toolchain/spin/bytecode.h"
#include "toolchain/spin/code_gen.h"
#include "toolchain/front/operators.h"

namespace owlet::spin {

void EncodeConstant(std::vector<uint8_t>& out, uint32_t value) {
  if (value == 0xFFFFFFFFu || value <= 1) {
    out.push_back(static_cast<uint8_t>(kConstantMinusOne + (value + 1)));
    return;
  }
  for (uint32_t mask = 0; mask < 128; ++mask) {
    uint32_t v = 2u << (mask & 31);
    if (mask & 0x20) --v;
    if (mask & 0x40) v = ~v;
    if (v != value) continue;
    out.push_back(kConstantMask);
    out.push_back(static_cast<uint8_t>(mask));
    return;
  }
  // $FFFF_xxxx and $FFFF_FFxx: the complement in one or two bytes and a
  // bitwise not, when that is shorter than the four bytes.
  const uint32_t complement = ~value;
  const bool inverted = complement < 0x10000;
  EncodeConstantBytes(out, inverted ? complement : value);
  if (inverted) out.push_back(static_cast<uint8_t>(kMathOp | static_cast<uint8_t>(front::MathOp::BitNot)));
}

void EncodeConstantBytes(std::vector<uint8_t>& out, uint32_t value) {
  const int bytes = value < 0x100 ? 1 : value < 0x10000 ? 2 : value < 0x1000000 ? 3 : 4;
  out.push_back(static_cast<uint8_t>(kConstantBytes + bytes - 1));
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace owlet::spin
