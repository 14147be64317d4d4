#include "toolchain/pasm/assembler.h"

namespace owlet::pasm {

// Bytes go into the image only in the final pass; the others only count.
// Past the end of hub RAM only the addresses move on.
static void Put(Assembler& a, uint32_t value, int size, bool listed) {
  if (a.hub + size > kHubBytes) {
    if (!a.hubFull) a.Error("DAT image larger than the 32 KB of hub RAM");
    a.hubFull = true;
  } else if (a.final) {
    for (int i = 0; i < size; ++i) {
      auto byte = static_cast<uint8_t>(value >> (8 * i));
      a.program.image.push_back(byte);
      if (listed) a.listed->bytes.push_back(byte);
    }
  }
  a.hub += size;
  a.cogBytes += size;
}

void Align(Assembler& a, int size) {
  while (a.hub % size != 0) Put(a, 0, 1, false);
  if (a.listed->bytes.empty()) a.listed->hubOffset = static_cast<uint32_t>(a.hub);
}

void Emit(Assembler& a, uint32_t value, int size) {
  if (a.listed->cogAddress < 0) {
    a.listed->cogAddress = static_cast<int>(a.cogBytes / 4);
    a.listed->hubOffset = static_cast<uint32_t>(a.hub);
  }
  Put(a, value, size, true);
}

void BindLabel(Assembler& a, int size) {
  if (a.label.name) DefineLabel(a, *a.label.name, a.label.line, size);
  a.label = {};
  a.size = size;
}

void ExpectEnd(Assembler& a, const Cursor& cursor) {
  if (const Token* t = cursor.Peek())
    a.Error(t->kind == Tok::Invalid ? std::string(t->error)
                                    : "unexpected '" + std::string(t->text) + "'");
}

}  // namespace owlet::pasm
