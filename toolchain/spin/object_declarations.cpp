/*
 * Turns the tokens of OBJ lines into declarations and works out from them how many bytes lie
 * before an object's DAT. Reading and counting are separate steps: the reader only notes where a
 * count begins, and InstancesOf evaluates it later with the lookups its caller supplies.
 * StandaloneHeader joins both steps in a function that adds up the instances and the methods.
 */
#include "toolchain/spin/object_declarations.h"

#include "p8x32a/memory.h"
#include "toolchain/front/words.h"

namespace owlet::spin {

std::vector<ObjectDeclaration> ReadObjectDeclarations(const std::vector<front::SourceLine>& lines,
                                                      std::vector<front::Diagnostic>& errors) {
  std::vector<ObjectDeclaration> declarations;
  for (const front::SourceLine& line : lines) {
    if (line.section != front::Section::Obj) continue;
    front::Cursor cur{line.tokens};
    cur.pos = line.first;
    while (!cur.AtEnd()) {
      ObjectDeclaration d;
      // The declaration keeps pointers to the line and its name token, so lines must outlive the
      // result.
      d.line = &line;
      const front::Token& name = cur.Take();
      if (name.kind != front::Tok::Name) {
        // An error gives up the rest of this line only; declarations already read from it stay,
        // and the next line is still read.
        errors.push_back({{}, line.number, "expected an object's name, not '" + std::string(name.text) + "'"});
        break;
      }
      d.name = &name;
      if (cur.PeekOp("[")) {
        cur.Take();
        // The name and the bracket come first, so this position is at least 2 and cannot be
        // mistaken for the 0 that means no count.
        d.countAt = cur.pos;
        while (!cur.AtEnd() && !cur.PeekOp("]")) cur.Take();
        if (cur.AtEnd()) {
          errors.push_back({{}, line.number, "missing ']'"});
          break;
        }
        cur.Take();
      }
      const front::Token* file = cur.Peek(1);
      if (!cur.PeekOp(":") || !file || file->kind != front::Tok::String || file->text.empty()) {
        errors.push_back({{}, line.number, "expected ': \"file\"' after the object's name"});
        break;
      }
      cur.pos += 2;
      d.file = std::string(file->text);
      declarations.push_back(std::move(d));
      if (cur.PeekOp(",")) cur.Take();
    }
  }
  return declarations;
}

std::optional<int> InstancesOf(const ObjectDeclaration& declaration, const front::NameLookup& constant,
                               const front::ObjectConstantLookup& objects, std::string& why) {
  if (declaration.countAt == 0) return 1;
  front::Cursor cur{declaration.line->tokens};
  cur.pos = declaration.countAt;
  front::EvalContext context;
  context.find = constant;
  context.objectConstant = objects;
  const front::EvalResult r = front::Evaluate(cur, context);
  if (!r.ok) {
    why = r.error;
    return std::nullopt;
  }
  // Taken as signed, $FFFFFFFF is -1 and fails the lower bound.
  const int64_t count = front::Signed(r.value.bits);
  if (r.value.isFloat || count < 1 || count > kMostTableEntries) {
    why = "an object array needs 1.." + std::to_string(kMostTableEntries) + " objects";
    return std::nullopt;
  }
  return static_cast<int>(count);
}

int64_t ObjectHeaderBytes(int methods, int instances) {
  // Two methods and three instances give 4 * (1 + 2 + 3) = 24 bytes.
  return p8x32a::kLongBytes * (int64_t{1} + methods + instances);
}

pasm::ObjectHeaderBytes StandaloneHeader(const std::vector<front::SourceLine>& lines) {
  // The function holds lines by reference and reads them again at each call, so they must outlive
  // it.
  return [&lines](const front::NameLookup& constant, std::string& why) -> std::optional<int64_t> {
    std::vector<front::Diagnostic> unused;
    int instances = 0;
    for (const ObjectDeclaration& d : ReadObjectDeclarations(lines, unused)) {
      std::string reason;
      const std::optional<int> n = InstancesOf(d, constant, {}, reason);
      if (!n) {
        why = "needs the number of OBJ instances, which line " + std::to_string(d.line->number) +
              " cannot give here (" + reason + ")";
        return std::nullopt;
      }
      instances += *n;
    }
    return ObjectHeaderBytes(front::MethodCount(lines), instances);
  };
}

}  // namespace owlet::spin
