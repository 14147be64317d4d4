#include <string>

#include "toolchain/front/file_names.h"
#include "toolchain/pasm/assembler.h"

namespace owlet::pasm {
namespace {

// The largest repeat count of a data element: more than hub RAM holds.
constexpr int64_t kMaxCount = kHubBytes;

// An optional operand; fallback when absent. layout: its value decides
// addresses.
bool OptionalValue(Assembler& a, Cursor& cur, bool layout, int64_t fallback, int64_t low, int64_t high,
                   const char* what, int64_t& value) {
  value = fallback;
  if (cur.AtEnd()) return true;
  EvalResult r;
  if (!(layout ? EvaluateLayout(a, cur, r) : EvaluateDat(a, cur, false, r))) return false;
  value = Signed(r.value.bits);
  if (value < low || value > high) {
    a.Error(std::string(what) + " must be " + std::to_string(low) + ".." + std::to_string(high) +
            ", not " + std::to_string(value));
    value = fallback;
    return false;
  }
  ExpectEnd(a, cur);
  return true;
}

// org, res and fit first pad the image to a long; the padding counts in the
// cog address before an org, never in the new one, and a label on the line
// names the padded place before the org moves the cog address.
void Org(Assembler& a, Cursor& cur) {
  int64_t address = 0;
  OptionalValue(a, cur, true, 0, 0, kCodeLongs, "org", address);
  Align(a, 4);
  BindLabel(a, 4);
  if (!a.seenOrg) {
    a.seenOrg = true;
    a.program.firstOrgOffset = static_cast<uint32_t>(a.hub);
  }
  a.cogBytes = address * 4;
}

void Res(Assembler& a, Cursor& cur) {
  Align(a, 4);
  BindLabel(a, 4);
  int64_t count = 1;
  OptionalValue(a, cur, true, 1, 0, kCodeLongs, "res count", count);
  a.listed->cogAddress = static_cast<int>(a.cogBytes / 4);
  a.cogBytes += count * 4;
  if (a.cogBytes > kCodeLongs * p8x32a::kLongBytes)
    a.Error("res past the end of cog RAM (cog address " + std::to_string(a.cogBytes / 4) + ")");
}

// fit moves nothing, so a label further down may give its limit.
void Fit(Assembler& a, Cursor& cur) {
  Align(a, 4);
  BindLabel(a, 4);
  int64_t limit = kCodeLongs;
  if (!OptionalValue(a, cur, false, kCodeLongs, 0, p8x32a::kCogLongs, "fit limit", limit)) return;
  int64_t used = (a.cogBytes + 3) / 4;
  if (used > limit)
    a.Error("fit " + std::to_string(limit) + " exceeded: cog address is " + std::to_string(used));
}

// A string of several characters stands for its characters, one element each.
bool IsStringElement(const Cursor& cur) {
  const Token* t = cur.Peek();
  const Token* next = cur.Peek(1);
  return t && t->kind == Tok::String && t->text.size() != 1 && (!next || next->Is(","));
}

// One element: [size override] value [count], or a string.
bool Element(Assembler& a, Cursor& cur, int directiveSize, int& size) {
  const Token* t = cur.Peek();
  if (t && t->kind == Tok::Name && front::SizeWord(Upper(t->text)) > 0) {
    int override = front::SizeWord(Upper(t->text));
    cur.Take();
    if (override < directiveSize) {
      a.Error("size override '" + std::string(t->text) + "' smaller than the directive's size");
      return false;
    }
    size = override;  // it holds for the rest of the list
  }
  if (IsStringElement(cur)) {
    const Token& s = cur.Take();
    if (s.text.empty()) a.Error("empty string");
    for (char c : s.text) Emit(a, static_cast<uint8_t>(c), size);
    return true;
  }
  EvalResult value;
  if (cur.AtEnd() || cur.PeekOp(",")) {
    a.Error("missing value");
    return false;
  }
  if (!EvaluateDat(a, cur, false, value)) return false;
  int64_t count = 1;
  if (cur.PeekOp("[")) {
    cur.Take();
    EvalResult r;
    if (!EvaluateLayout(a, cur, r)) return false;
    if (!cur.PeekOp("]")) {
      a.Error("missing ']'");
      return false;
    }
    cur.Take();
    count = Signed(r.value.bits);
    if (count < 0 || count > kMaxCount) {
      a.Error("count must be 0.." + std::to_string(kMaxCount) + ", not " + std::to_string(count));
      return false;
    }
  }
  for (int64_t i = 0; i < count; ++i) {
    if (a.hubFull) {  // the rest cannot be stored anyway: just move on
      a.hub += (count - i) * size;
      a.cogBytes += (count - i) * size;
      break;
    }
    Emit(a, value.value.bits, size);
  }
  return true;
}

void Data(Assembler& a, Cursor& cur, int directiveSize) {
  Align(a, directiveSize);
  BindLabel(a, directiveSize);
  int size = directiveSize;
  while (!cur.AtEnd()) {
    if (!Element(a, cur, directiveSize, size)) return;
    if (cur.AtEnd()) return;
    if (!cur.PeekOp(",")) {
      ExpectEnd(a, cur);
      return;
    }
    cur.Take();
    if (cur.AtEnd()) a.Error("missing value after ','");
  }
}

// file "name": the bytes of a file beside the source, where they stand (no
// alignment), named as bytes.
void File(Assembler& a, Cursor& cur) {
  BindLabel(a, 1);
  const Token* name = cur.Peek();
  if (!name || name->kind != Tok::String || name->text.empty()) {
    a.Error("file needs a file's name in quotes");
    return;
  }
  cur.Take();
  ExpectEnd(a, cur);
  const std::string file(name->text);
  if (const std::optional<char> c = front::ForbiddenFileNameCharacter(file)) {
    a.Error("file \"" + file + "\": a file's name holds no '" + std::string(1, *c) + "' (no folders)");
    return;
  }
  auto it = a.fileBytes.find(file);
  if (it == a.fileBytes.end()) {
    std::string bytes, error;
    if (!a.files) error = "file \"" + file + "\" needs the source's folder, which this assembly has not";
    else if (!a.files(file, bytes, error) && error.empty()) error = "cannot read \"" + file + "\"";
    if (!error.empty()) {
      a.Error(error);
      return;
    }
    it = a.fileBytes.emplace(file, std::move(bytes)).first;
  }
  const std::string& bytes = it->second;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (a.hubFull) {  // the rest cannot be stored anyway: just move on
      a.hub += static_cast<int64_t>(bytes.size() - i);
      a.cogBytes += static_cast<int64_t>(bytes.size() - i);
      break;
    }
    Emit(a, static_cast<uint8_t>(bytes[i]), 1);
  }
}

}  // namespace

bool IsDirective(std::string_view upperWord) {
  return upperWord == "ORG" || upperWord == "RES" || upperWord == "FIT" || upperWord == "FILE" ||
         front::SizeWord(upperWord) > 0;
}

bool AssembleDirective(Assembler& a, Cursor& cur, std::string_view upperWord) {
  if (upperWord == "ORG") Org(a, cur);
  else if (upperWord == "RES") Res(a, cur);
  else if (upperWord == "FIT") Fit(a, cur);
  else if (upperWord == "FILE") File(a, cur);
  else if (int size = front::SizeWord(upperWord); size > 0) Data(a, cur, size);
  else return false;
  return true;
}

}  // namespace owlet::pasm
