// One object: its OBJ children first (their constants may be named in CON
// and DAT), then CON and DAT by the assembler, VAR, the method headers (so
// that a method may call one written further down), the method bodies,
// and the passes that settle the bytecode's branches and addresses.

#include "toolchain/spin/object_compiler.h"

#include <algorithm>

#include "p8x32a/memory.h"
#include "toolchain/front/expression.h"
#include "toolchain/front/source.h"
#include "toolchain/front/words.h"
#include "toolchain/pasm/pasm.h"
#include "toolchain/spin/code_gen.h"
#include "toolchain/spin/method_parser.h"
#include "toolchain/spin/object_declarations.h"
#include "toolchain/spin/spin_names.h"

namespace owlet::spin {
namespace {

using front::Cursor;
using front::Tok;
using front::Token;
using front::Upper;

// The interpreter reaches an object's parts by 15-bit offsets.
constexpr size_t kObjectBytes = 0x8000;

struct ObjLine {
  ObjectDeclaration declaration;
  const CompiledObject* child = nullptr;
};

struct MethodHeader {
  const front::SourceLine* line = nullptr;
  std::string upper;
  std::map<std::string, uint32_t> locals;
  Method method;
  std::vector<CodeLine> body;
};

class ObjectCompiler {
public:
  ObjectCompiler(const SourceFile& file, const ChildCompiler& children, const DataFileFinder& dataFiles,
                 CompiledObject& object, std::vector<front::Diagnostic>& errors)
      : file_(file),
        children_(children),
        dataFiles_(dataFiles),
        object_(object),
        errors_(errors),
        source_(file.bytes),
        lines_(source_.Lines()) {}

  void Run() {
    object_.key = file_.key;
    object_.shown = file_.shown;
    ReadObjects();
    firstError_ = errors_.size();
    pasm::AssembleOptions options;
    options.objects = childConstants_;
    if (dataFiles_)
      options.files = [this](const std::string& name, std::string& bytes, std::string& error) {
        return dataFiles_(name, file_.key, bytes, error);
      };
    options.header = [this](const front::NameLookup& constant, std::string& why) {
      return HeaderBytes(constant, why);
    };
    object_.program = pasm::Assemble(lines_, source_.Errors(), options);  // it reports the reading's errors
    for (const front::Diagnostic& d : object_.program.errors) Error(d.line, d.message);
    symbols_.program = &object_.program;
    NameChildren();
    ReadVariables();
    ReadMethodHeaders();
    if (Failed()) return;
    ReadBodies();
    if (Failed()) return;
    Lay();
  }

private:
  // This object's own errors, or a child that could not be compiled.
  bool Failed() const {
    return errors_.size() > firstError_ ||
           std::any_of(objLines_.begin(), objLines_.end(), [](const ObjLine& o) { return !o.child; });
  }

  void Error(int line, std::string message) { errors_.push_back({file_.shown, line, std::move(message)}); }

  bool ChildConstant(std::string_view name, std::string_view constant, front::Value& v, std::string& error) {
    for (const ObjLine& o : objLines_) {
      if (Upper(o.declaration.name->text) != Upper(name)) continue;
      if (!o.child) {
        error = "object '" + std::string(name) + "' could not be compiled";
        return false;
      }
      auto it = o.child->face.constants.find(Upper(constant));
      if (it == o.child->face.constants.end()) {
        error = "object '" + std::string(name) + "' has no constant '" + std::string(constant) + "'";
        return false;
      }
      v = it->second;
      return true;
    }
    error = "'" + std::string(name) + "' is no object of this file";
    return false;
  }

  // A constant expression of the object's own CON constants (once the
  // assembler has made them), predefined names and children's constants.
  // Reports a failure and returns false.
  bool Constant(Cursor& cur, int line, int64_t& value) {
    front::EvalContext context;
    context.find = [this](const Token& t, front::Value& v, std::string& error) {
      const std::string key = Upper(t.text);
      auto it = object_.program.names.find(key);
      if (it != object_.program.names.end() && !it->second.label) {
        v = it->second.value;
        return front::Lookup::Found;
      }
      if (front::FindPredefined(key, v)) return front::Lookup::Found;
      error = "'" + std::string(t.text) + "' is no constant";
      return front::Lookup::Failed;
    };
    context.objectConstant = childConstants_;
    const front::EvalResult r = front::Evaluate(cur, context);
    if (!r.ok) {
      Error(line, r.error);
      return false;
    }
    if (r.value.isFloat) {
      Error(line, "a count must be an integer");
      return false;
    }
    value = front::Signed(r.value.bits);
    return true;
  }

  // An array's [count], when one follows; false when it is bad (reported).
  // An array of none ("long buf[0]") takes no room: the next variable
  // starts where it would.
  bool ArrayCount(Cursor& cur, int line, int64_t most, const char* range, int64_t& count) {
    if (!cur.PeekOp("[")) return true;
    cur.Take();
    if (!Constant(cur, line, count)) return false;
    if (!cur.PeekOp("]")) {
      Error(line, "missing ']'");
      return false;
    }
    cur.Take();
    if (count >= 0 && count <= most) return true;
    Error(line, range);
    return false;
  }

  // The OBJ children, each compiled (once for every line that names it).
  void ReadObjects() {
    std::vector<front::Diagnostic> errors;
    for (ObjectDeclaration& d : ReadObjectDeclarations(lines_, errors)) {
      ObjLine o;
      o.declaration = std::move(d);
      o.child = children_(o.declaration.file, o.declaration.line->number);
      objLines_.push_back(std::move(o));
    }
    for (const front::Diagnostic& e : errors) Error(e.line, e.message);
  }

  // Names of the object that clash, or that are words of the language.
  bool TakeName(const Token& name, int line, const char* what) {
    const std::string key = Upper(name.text);
    if (front::IsReserved(key)) {
      Error(line, "'" + std::string(name.text) + "' is a reserved word");
      return false;
    }
    if (object_.program.names.count(key) || symbols_.vars.count(key) || symbols_.methods.count(key) ||
        symbols_.children.count(key)) {
      Error(line, "'" + std::string(name.text) + "' is already defined; it cannot name " + what + " too");
      return false;
    }
    return true;
  }

  // What comes before the DAT: the header long, a long per method and per
  // OBJ instance. The instances are counted here, with the constants the
  // assembler has made so far (a count may name one).
  std::optional<int64_t> HeaderBytes(const front::NameLookup& constant, std::string& why) {
    int tableIndex = 0;
    bool counted = true;
    for (const ObjLine& o : objLines_) {
      std::string reason;
      const std::optional<int> count = InstancesOf(o.declaration, constant, childConstants_, reason);
      if (!count) {
        Error(o.declaration.line->number, reason);
        counted = false;
        continue;
      }
      ChildSymbol c;
      c.tableIndex = tableIndex;  // counted from the first object; methods come before
      c.count = *count;
      c.face = o.child ? &o.child->face : nullptr;
      tableIndex += c.count;
      counted_.push_back({c, &o});
    }
    instances_ = tableIndex;
    methods_ = front::MethodCount(lines_);
    if (!counted) {
      why = "needs the number of the OBJ instances, which cannot be counted";
      return std::nullopt;
    }
    return ObjectHeaderBytes(methods_, instances_);
  }

  void NameChildren() {
    for (auto& [c, o] : counted_) {
      const ObjectDeclaration& d = o->declaration;
      if (!TakeName(*d.name, d.line->number, "an object")) continue;
      symbols_.children[Upper(d.name->text)] = c;
      for (int k = 0; k < c.count; ++k) object_.instances.push_back(o->child);
    }
  }

  // VAR: BYTE, WORD or LONG and names, each with an optional [count]. The
  // longs go first, then the words, then the bytes.
  void ReadVariables() {
    struct Declared {
      std::string key;
      int size;
      uint32_t count;
    };
    std::vector<Declared> declared;
    for (const front::SourceLine& line : lines_) {
      if (line.section != front::Section::Var || line.first >= line.tokens.size()) continue;
      Cursor cur{line.tokens};
      cur.pos = line.first;
      const Token& sizeWord = cur.Take();
      const int size = sizeWord.kind == Tok::Name ? front::SizeWord(Upper(sizeWord.text)) : 0;
      if (size == 0) {
        Error(line.number, "expected BYTE, WORD or LONG in VAR");
        continue;
      }
      while (!cur.AtEnd()) {
        const Token& name = cur.Take();
        if (name.kind != Tok::Name) {
          Error(line.number, "expected a variable's name, not '" + std::string(name.text) + "'");
          break;
        }
        int64_t count = 1;
        if (!ArrayCount(cur, line.number, p8x32a::kHubRamBytes, "an array needs 0..32768 elements", count)) break;
        if (TakeName(name, line.number, "a variable")) {
          declared.push_back({Upper(name.text), size, static_cast<uint32_t>(count)});
          symbols_.vars[Upper(name.text)] = {};
        }
        if (cur.AtEnd()) break;
        if (!cur.PeekOp(",")) {
          Error(line.number, "unexpected '" + std::string(cur.Peek()->text) + "' in VAR");
          break;
        }
        cur.Take();
      }
    }
    uint64_t offset = 0;
    for (int size : {4, 2, 1}) {
      for (const Declared& d : declared) {
        if (d.size != size) continue;
        symbols_.vars[d.key] = {static_cast<uint32_t>(offset), size};
        offset += uint64_t{d.count} * static_cast<uint32_t>(size);
      }
    }
    const uint64_t own = (offset + p8x32a::kLongBytes - 1) / p8x32a::kLongBytes * p8x32a::kLongBytes;
    // Every instance's variables lie in hub RAM, each child's after its
    // parent's: more than it holds is refused here, as the reference
    // compiler refuses it, before any offset could wrap.
    uint64_t total = own;
    for (const CompiledObject* c : object_.instances)
      if (c) total += c->totalVarBytes;
    if (total > p8x32a::kHubRamBytes) {
      Error(0, "too much variable space: the VAR of the object and of its objects' instances take " +
                   std::to_string(total) + " bytes, more than the 32 KB of hub RAM");
      return;
    }
    object_.varBytes = static_cast<uint32_t>(own);
    object_.totalVarBytes = static_cast<uint32_t>(total);
  }

  // A local name of a method: not the object's, not the language's.
  bool TakeLocal(MethodHeader& h, const Token& name, uint32_t offset) {
    const std::string key = Upper(name.text);
    if (h.locals.count(key)) {
      Error(h.line->number, "'" + std::string(name.text) + "' is already a local name of this method");
      return false;
    }
    if (!TakeName(name, h.line->number, "a local variable")) return false;
    h.locals[key] = offset;
    return true;
  }

  // PUB name(parameters) : result | locals
  void ReadHeader(const front::SourceLine& line) {
    MethodHeader h;
    h.line = &line;
    h.method.pub = line.section == front::Section::Pub;
    h.locals["RESULT"] = 0;
    Cursor cur{line.tokens};
    cur.pos = line.first;
    const Token* name = cur.Peek();
    if (!name || name->kind != Tok::Name) {
      Error(line.number, "expected the method's name");
      return;
    }
    cur.Take();
    h.upper = Upper(name->text);
    if (!symbols_.methods.count(h.upper)) return;  // its name was refused
    uint32_t offset = p8x32a::kLongBytes;
    if (cur.PeekOp("(")) {
      cur.Take();
      for (;;) {
        const Token* p = cur.Peek();
        if (!p || p->kind != Tok::Name) {
          Error(line.number, "expected a parameter's name");
          return;
        }
        cur.Take();
        if (!TakeLocal(h, *p, offset)) return;
        offset += p8x32a::kLongBytes;
        ++h.method.parameters;
        if (!cur.PeekOp(",")) break;
        cur.Take();
      }
      if (!cur.PeekOp(")")) {
        Error(line.number, "expected ')' after the parameters");
        return;
      }
      cur.Take();
    }
    if (cur.PeekOp(":")) {
      cur.Take();
      const Token* r = cur.Peek();
      if (!r || r->kind != Tok::Name) {
        Error(line.number, "expected the result's name after ':'");
        return;
      }
      cur.Take();
      // ": result" names the result by its own name.
      if (Upper(r->text) != "RESULT" && !TakeLocal(h, *r, 0)) return;
    }
    const uint32_t firstLocal = offset;
    if (cur.PeekOp("|")) {
      cur.Take();
      for (;;) {
        const Token* l = cur.Peek();
        if (!l || l->kind != Tok::Name) {
          Error(line.number, "expected a local variable's name");
          return;
        }
        cur.Take();
        int64_t count = 1;
        if (!ArrayCount(cur, line.number, p8x32a::kHubRamBytes / p8x32a::kLongBytes, "a local array needs 0..8192 longs", count)) return;
        if (!TakeLocal(h, *l, offset)) return;
        offset += static_cast<uint32_t>(count) * p8x32a::kLongBytes;
        if (!cur.PeekOp(",")) break;
        cur.Take();
      }
    }
    if (const Token* t = cur.Peek()) {
      Error(line.number, "unexpected '" + std::string(t->text) + "' in the method's line");
      return;
    }
    h.method.localBytes = offset - firstLocal;
    headers_.push_back(std::move(h));
  }

  void ReadMethodHeaders() {
    // The methods' names first: a local name may not take one further down.
    for (const front::SourceLine& line : lines_) {
      const bool method = line.section == front::Section::Pub || line.section == front::Section::Pri;
      if (!method || line.first != 1 || line.tokens.size() < 2 || line.tokens[1].kind != Tok::Name) continue;
      if (TakeName(line.tokens[1], line.number, "a method")) symbols_.methods[Upper(line.tokens[1].text)] = {};
    }
    MethodHeader* current = nullptr;
    for (const front::SourceLine& line : lines_) {
      const bool method = line.section == front::Section::Pub || line.section == front::Section::Pri;
      if (!method) {
        if (line.first == 1) current = nullptr;
        continue;
      }
      if (line.first == 1) {
        const size_t before = headers_.size();
        ReadHeader(line);
        current = headers_.size() > before ? &headers_.back() : nullptr;
        continue;
      }
      if (current && !line.tokens.empty()) current->body.push_back({&line, ColumnOf(line, 0)});
    }
    // PUB methods are numbered first, in their order, then PRI.
    std::stable_partition(headers_.begin(), headers_.end(), [](const MethodHeader& h) { return h.method.pub; });
    if (headers_.size() + static_cast<size_t>(instances_) + 1 > static_cast<size_t>(kMostTableEntries))
      Error(0, "too many methods and objects for one object");
    for (size_t i = 0; i < headers_.size(); ++i) {
      const int index = static_cast<int>(i) + 1;
      symbols_.methods[headers_[i].upper] = {index, headers_[i].method.parameters};
      if (headers_[i].method.pub) object_.face.methods[headers_[i].upper] = {index, headers_[i].method.parameters};
    }
    // Object table entries follow the method table.
    for (auto& [key, c] : symbols_.children) c.tableIndex += static_cast<int>(headers_.size()) + 1;
    for (const auto& [key, n] : object_.program.names)
      if (!n.label) object_.face.constants[key] = n.value;
  }

  void ReadBodies() {
    symbols_.datStart = static_cast<uint32_t>(TableBytes());
    for (MethodHeader& h : headers_) {
      std::vector<SpinError> errors;
      MethodParser parser(symbols_, h.locals, h.method, errors);
      h.method.body = parser.Body(h.body);
      for (const SpinError& e : errors) Error(e.line, e.message);
    }
  }

  size_t TableBytes() const { return static_cast<size_t>(ObjectHeaderBytes(methods_, instances_)); }

  // The passes over the methods, then the object's bytes.
  void Lay() {
    // The methods' code follows the DAT's last byte, long-aligned or not.
    const std::vector<uint8_t>& dat = object_.program.image;
    const auto codeStart = static_cast<uint32_t>(TableBytes() + dat.size());
    const size_t n = headers_.size();
    std::vector<MethodLayout> layouts(n), next(n);
    std::vector<uint32_t> starts(n, codeStart), nextStarts(n);
    std::vector<std::vector<uint8_t>> code(n);
    // Each pass only shrinks what lies ahead, one branch or address at
    // least until nothing moves: the passes settle within two more than
    // there are of them, and more would be a fault of ours.
    bool settled = false;
    try {
      for (size_t pass = 0, most = 2; pass < most && !settled; ++pass) {
        uint32_t at = codeStart;
        for (size_t m = 0; m < n; ++m) {
          nextStarts[m] = at;
          code[m] = GenerateMethod(headers_[m].method, starts[m], layouts[m], next[m]);
          at += static_cast<uint32_t>(code[m].size());
          if (pass == 0) most += next[m].shortOffsets.size() + next[m].shortAddresses.size();
        }
        settled = next == layouts && nextStarts == starts;
        layouts = next;
        starts = nextStarts;
      }
    } catch (const CodeError& e) {
      Error(e.line, e.what());
      return;
    }
    if (!settled) {
      Error(0, "the branches of the methods do not settle");
      return;
    }
    for (size_t m = 0; m < n; ++m) {
      if (starts[m] + code[m].size() < kObjectBytes) continue;
      Error(headers_[m].line->number, "the object is larger than the 32 KB of hub RAM: this method ends past it");
      return;
    }
    std::vector<uint8_t>& own = object_.own;
    own.assign(TableBytes(), 0);
    own.insert(own.end(), dat.begin(), dat.end());
    for (const auto& c : code) own.insert(own.end(), c.begin(), c.end());
    own.resize((own.size() + p8x32a::kLongBytes - 1) / p8x32a::kLongBytes * p8x32a::kLongBytes, 0);
    if (own.size() >= kObjectBytes) {
      Error(0, "the object is larger than the 32 KB of hub RAM");
      return;
    }
    PutWord(own, 0, static_cast<uint32_t>(own.size()));
    own[2] = static_cast<uint8_t>(n + 1);
    own[3] = static_cast<uint8_t>(instances_);
    for (size_t m = 0; m < n; ++m) {
      PutWord(own, p8x32a::kLongBytes * (m + 1), starts[m]);
      PutWord(own, p8x32a::kLongBytes * (m + 1) + 2, headers_[m].method.localBytes);
    }
    object_.objectTable = static_cast<uint32_t>(p8x32a::kLongBytes * (n + 1));
    if (n > 0 && headers_[0].method.pub) {
      object_.hasPub = true;
      object_.firstStart = starts[0];
      object_.firstFrameBytes =
          p8x32a::kLongBytes * (1 + static_cast<uint32_t>(headers_[0].method.parameters)) + headers_[0].method.localBytes;
    }
  }

  const SourceFile& file_;
  const ChildCompiler& children_;
  const DataFileFinder& dataFiles_;
  CompiledObject& object_;
  std::vector<front::Diagnostic>& errors_;
  const front::Source source_;  // read once, for the assembler and the methods
  const std::vector<front::SourceLine>& lines_;
  std::vector<ObjLine> objLines_;
  // "name#CONSTANT" for the assembler, the counts of OBJ and VAR arrays.
  const front::ObjectConstantLookup childConstants_ = [this](std::string_view name, std::string_view constant,
                                                             front::Value& v, std::string& error) {
    return ChildConstant(name, constant, v, error);
  };
  int instances_ = 0;
  int methods_ = 0;  // the PUB and PRI lines
  std::vector<std::pair<ChildSymbol, const ObjLine*>> counted_;
  ObjectSymbols symbols_;
  std::vector<MethodHeader> headers_;
  size_t firstError_ = 0;
};

}  // namespace

void CompileObject(const SourceFile& file, const ChildCompiler& children, const DataFileFinder& dataFiles,
                   CompiledObject& object, std::vector<front::Diagnostic>& errors) {
  ObjectCompiler(file, children, dataFiles, object, errors).Run();
}

}  // namespace owlet::spin
